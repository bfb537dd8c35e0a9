// Readers for the vehicle package's components: VehicleController (with its
// engine, gearbox, steering and assist settings), VehicleWheel and the
// exhaust smoke.

#include "platform/audio/audio_clip.h"
#include "platform/content/content_library.h"
#include "platform/core/game_object.h"
#include "platform/vehiclephysics/exhaust_effect.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_light.h"
#include "platform/vehiclephysics/vehicle_wheel.h"

namespace eng::content {

namespace {

// Starts from the defaults of EngineSettings and overlays the keys found, so a partial "engine"
// object is enough and a missing one gives the defaults whole. ReadGearbox, ReadSteering and
// ReadAssists work the same way.
EngineSettings ReadEngine(Fields& parent) {
  EngineSettings e;
  Fields f = parent.Object("engine", "engine settings");
  if (!f.valid()) return e;
  e.maxEngineTorque = f.Float("maxEngineTorque", e.maxEngineTorque);
  e.minEngineRPM = f.Float("minEngineRPM", e.minEngineRPM);
  e.maxEngineRPM = f.Float("maxEngineRPM", e.maxEngineRPM);
  // The curve is taken whole or not at all. The list must not be empty and each point must be a
  // pair of numbers; after a failure the default torqueCurve stays.
  if (const Json* curve = f.Get("torqueCurve")) {
    std::vector<vec2> points;
    bool good = curve->is_array() && !curve->empty();
    if (good)
      for (const Json& p : *curve) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
          good = false;
          break;
        }
        points.emplace_back(p[0].get<float>(), p[1].get<float>());
      }
    // Revs must rise strictly: [[1000, 0.5], [3000, 1]] passes, while a second point at 1000 again
    // fails. A list with one point has nothing to compare and passes.
    for (size_t i = 1; good && i < points.size(); ++i)
      if (points[i].x <= points[i - 1].x) good = false;
    if (good)
      e.torqueCurve = points;
    else
      f.Error("torqueCurve", "expected [rpm, fraction] pairs in rising rpm");
  }
  e.rpmResponse = f.Float("rpmResponse", e.rpmResponse);
  e.engineBrakeTorque = f.Float("engineBrakeTorque", e.engineBrakeTorque);
  e.freeRevRange = f.Float("freeRevRange", e.freeRevRange);
  // Tested on the merged settings, so setting only minEngineRPM above the default top is reported
  // too, under maxEngineRPM.
  if (e.maxEngineRPM <= e.minEngineRPM) f.Error("maxEngineRPM", "the top revs must be above the idle revs");
  return e;
}

GearboxSettings ReadGearbox(Fields& parent) {
  GearboxSettings g;
  Fields f = parent.Object("gearbox", "gearbox settings");
  if (!f.valid()) return g;
  if (f.Has("gearRatios")) {
    // Replaces the default ratios rather than merging with them: [3.2, 1.9, 1.0] gives exactly
    // three forward gears. FloatList reports and drops an entry that is not a number, so the gears
    // after it move down one place.
    g.gearRatios = f.FloatList("gearRatios");
    if (g.gearRatios.empty()) f.Error("gearRatios", "a gearbox needs at least one forward gear");
  }
  g.reverseRatio = f.Float("reverseRatio", g.reverseRatio);
  g.finalDriveRatio = f.Float("finalDriveRatio", g.finalDriveRatio);
  g.efficiency = f.Float("efficiency", g.efficiency);
  g.gearShiftingDelay = f.Float("gearShiftingDelay", g.gearShiftingDelay);
  g.gearShiftUpRPM = f.Float("gearShiftUpRPM", g.gearShiftUpRPM);
  g.gearShiftDownRPM = f.Float("gearShiftDownRPM", g.gearShiftDownRPM);
  return g;
}

SteeringSettings ReadSteering(Fields& parent) {
  SteeringSettings s;
  Fields f = parent.Object("steering", "steering settings");
  if (!f.valid()) return s;
  s.steerAngle = f.Float("steerAngle", s.steerAngle);
  s.highspeedsteerAngle = f.Float("highspeedsteerAngle", s.highspeedsteerAngle);
  s.highspeedsteerAngleAtspeed = f.Float("highspeedsteerAngleAtspeed", s.highspeedsteerAngleAtspeed);
  s.steeringSpeed = f.Float("steeringSpeed", s.steeringSpeed);
  s.ackermann = f.Bool("ackermann", s.ackermann);
  return s;
}

AssistSettings ReadAssists(Fields& parent) {
  AssistSettings a;
  Fields f = parent.Object("assists", "assist settings");
  if (!f.valid()) return a;
  a.absSlip = f.Float("absSlip", a.absSlip);
  a.tcsSlip = f.Float("tcsSlip", a.tcsSlip);
  a.espThreshold = f.Float("espThreshold", a.espThreshold);
  a.espStrength = f.Float("espStrength", a.espStrength);
  a.steeringHelperStrength = f.Float("steeringHelperStrength", a.steeringHelperStrength);
  a.governorBand = f.Float("governorBand", a.governorBand);
  return a;
}

// Collects the content into one Authored record, which the build step copies into each new
// VehicleController. A new setting needs three matching places: a member in Authored, a read here
// and an assignment in the step.
ComponentStep ReadVehicleController(Fields& f) {
  // The initial values double as the fallbacks of the reads below. As the step assigns each of
  // these settings, content without a key gets the number written here and not VehicleController's
  // own default.
  struct Authored {
    NodeRef wheels[4], models[4], chassis, com, hitch;
    EngineSettings engine;
    GearboxSettings gearbox;
    SteeringSettings steering;
    AssistSettings assists;
    float maxspeed = 40, brakeTorque = 6000, handbrakeTorque = 12000, biased = 60;
    WheelType wheelType = WheelType::RWD;
    bool abs = true, esp = false, tcs = true, helper = true, runAtAwake = true, semiAuto = false;
    float wheelieMaxDuration = 5, wheelieStartSpeed = 1, wheelieStopSpeed = 2, rotAngle = 0;
    std::shared_ptr<AudioClip> idle, high, horn;
  };
  // Shared so that the step captures a single pointer; copies of the step read the same record,
  // which nothing changes after this function returns.
  auto a = std::make_shared<Authored>();
  // These key arrays and the slot arrays in the build step share one order: front left, front
  // right, rear left, rear right. Index i links them, so reordering one alone would swap wheels.
  const char* wheelKeys[4] = {"FrontLeftWheelCollider", "FrontRightWheelCollider", "RearLeftWheelCollider",
                              "RearRightWheelCollider"};
  const char* modelKeys[4] = {"FrontLeftWheelTransform", "FrontRightWheelTransform", "RearLeftWheelTransform",
                              "RearRightWheelTransform"};
  for (int i = 0; i < 4; ++i) {
    a->wheels[i] = f.Node(wheelKeys[i]);
    a->models[i] = f.Node(modelKeys[i]);
  }
  // A missing node key gives an empty reference without an error, so these parts are optional as
  // far as reading goes.
  a->chassis = f.Node("chassis");
  a->com = f.Node("COM");
  a->hitch = f.Node("trailerAttachPoint");
  a->engine = ReadEngine(f);
  a->gearbox = ReadGearbox(f);
  a->steering = ReadSteering(f);
  a->assists = ReadAssists(f);
  a->maxspeed = f.Float("maxspeed", a->maxspeed);
  if (a->maxspeed <= 0.f) f.Error("maxspeed", "the top speed must be above 0 km/h");
  a->brakeTorque = f.Float("brakeTorque", a->brakeTorque);
  a->handbrakeTorque = f.Float("handbrakeTorque", a->handbrakeTorque);
  // The fallback repeats the initial RWD in Authored; unlike the reads around it, this one does
  // not use the member, so change both together.
  a->wheelType = f.Enum<WheelType>(
      "wheelType",
      {{"FWD", WheelType::FWD}, {"RWD", WheelType::RWD}, {"AWD", WheelType::AWD}, {"BIASED", WheelType::BIASED}},
      WheelType::RWD);
  a->biased = f.Float("biasedWheelTorque", a->biased);
  a->abs = f.Bool("ABS", a->abs);
  a->esp = f.Bool("ESP", a->esp);
  a->tcs = f.Bool("TCS", a->tcs);
  a->helper = f.Bool("steeringHelper", a->helper);
  a->runAtAwake = f.Bool("runEngineAtAwake", a->runAtAwake);
  a->semiAuto = f.Bool("semiAutomaticGear", a->semiAuto);
  a->wheelieMaxDuration = f.Float("wheelieMaxDuration", a->wheelieMaxDuration);
  a->wheelieStartSpeed = f.Float("wheelieStartSpeed", a->wheelieStartSpeed);
  a->wheelieStopSpeed = f.Float("wheelieStopSpeed", a->wheelieStopSpeed);
  a->rotAngle = f.Float("rotAngle", a->rotAngle);
  // An absent key or an empty name leaves the clip null without an error.
  a->idle = f.Ref<AudioClip>("engineClipIdle", "sounds");
  a->high = f.Ref<AudioClip>("engineClipHigh", "sounds");
  a->horn = f.Ref<AudioClip>("hornClip", "sounds");
  return [a](GameObject& go, const BuildContext& ctx) {
    auto* vc = go.AddComponent<VehicleController>();
    Ref<Transform>* models[4] = {&vc->FrontLeftWheelTransform, &vc->FrontRightWheelTransform,
                                 &vc->RearLeftWheelTransform, &vc->RearRightWheelTransform};
    // Transforms can be looked up at once, since the whole tree of objects exists before the first
    // component is added.
    for (int i = 0; i < 4; ++i) *models[i] = ctx.Transform(a->models[i]);
    vc->chassis = ctx.Object(a->chassis);
    vc->COM = ctx.Transform(a->com);
    vc->trailerAttachPoint = ctx.Transform(a->hitch);
    vc->engine = a->engine;
    vc->gearbox = a->gearbox;
    vc->steering = a->steering;
    vc->assists = a->assists;
    vc->maxspeed = a->maxspeed;
    vc->brakeTorque = a->brakeTorque;
    vc->handbrakeTorque = a->handbrakeTorque;
    vc->wheelType = a->wheelType;
    vc->biasedWheelTorque = a->biased;
    vc->ABS = a->abs;
    vc->ESP = a->esp;
    vc->TCS = a->tcs;
    vc->steeringHelper = a->helper;
    vc->runEngineAtAwake = a->runAtAwake;
    vc->semiAutomaticGear = a->semiAuto;
    vc->wheelieMaxDuration = a->wheelieMaxDuration;
    vc->wheelieStartSpeed = a->wheelieStartSpeed;
    vc->wheelieStopSpeed = a->wheelieStopSpeed;
    vc->rotAngle = a->rotAngle;
    vc->engineClipIdle = a->idle;
    vc->engineClipHigh = a->high;
    vc->hornClip = a->horn;
    // The wheels are components on other objects of the copy.
    GameObject* wheels[4];
    // The wheel objects are found now, while ctx is at hand; the deferred lambda captures the
    // array by value and does not need ctx.
    for (int i = 0; i < 4; ++i) wheels[i] = ctx.Object(a->wheels[i]);
    // Steps run one after another, so a wheel's VehicleWheel may not exist yet at this point.
    // Waiting until the components are added makes the lookup independent of node order.
    ctx.AfterComponents([vc, wheels] {
      Ref<VehicleWheel>* slots[4] = {&vc->FrontLeftWheelCollider, &vc->FrontRightWheelCollider,
                                     &vc->RearLeftWheelCollider, &vc->RearRightWheelCollider};
      // A wheel the content left out has a null object here, and its slot is not touched.
      for (int i = 0; i < 4; ++i)
        if (wheels[i]) *slots[i] = wheels[i]->GetComponent<VehicleWheel>();
    });
  };
}

ComponentStep ReadVehicleWheel(Fields& f) {
  NodeRef model = f.Node("wheelModel");
  // Node is silent about an absent key, so Require adds the error that makes the model mandatory.
  if (!f.Has("wheelModel")) f.Require("wheelModel");
  float camber = f.Float("camber", 0);
  bool positionOverride = f.Bool("positionOverride", false);
  float offsetY = f.Float("offsetY", 0);
  // With no flags given, a wheel may take power and brakes but neither steers nor answers the
  // handbrake; a steered wheel needs "canSteer": true.
  bool canPower = f.Bool("canPower", true), canSteer = f.Bool("canSteer", false), canBrake = f.Bool("canBrake", true),
       canHandbrake = f.Bool("canHandbrake", false);
  float power = f.Float("powerMultiplier", 1), steer = f.Float("steeringMultiplier", 1),
        brake = f.Float("brakingMultiplier", 1), handbrake = f.Float("handbrakeMultiplier", 1);
  return [=](GameObject& go, const BuildContext& ctx) {
    auto* w = go.AddComponent<VehicleWheel>();
    w->wheelModel = ctx.Transform(model);
    w->camber = camber;
    w->positionOverride = positionOverride;
    w->offsetY = offsetY;
    w->canPower = canPower;
    w->canSteer = canSteer;
    w->canBrake = canBrake;
    w->canHandbrake = canHandbrake;
    w->powerMultiplier = power;
    w->steeringMultiplier = steer;
    w->brakingMultiplier = brake;
    w->handbrakeMultiplier = handbrake;
  };
}

// Each key is optional, so an empty object gives the default ranges, such as 4 to 45 for emission.
ComponentStep ReadExhaust(Fields& f) {
  float minEmission = f.Float("minEmission", 4), maxEmission = f.Float("maxEmission", 45);
  float minSpeed = f.Float("minSpeed", 0.6f), maxSpeed = f.Float("maxSpeed", 2.5f);
  float minSize = f.Float("minSize", 0.2f), maxSize = f.Float("maxSize", 0.8f);
  return [=](GameObject& go, const BuildContext&) {
    auto* e = go.AddComponent<ExhaustEffect>();
    e->minEmission = minEmission;
    e->maxEmission = maxEmission;
    e->minSpeed = minSpeed;
    e->maxSpeed = maxSpeed;
    e->minSize = minSize;
    e->maxSize = maxSize;
  };
}

}  // namespace

// The static keeps this function local to the file, as it sits between the two unnamed namespaces.
static VehicleLight::LightType ReadVehicleLightType(Fields& f) {
  using T = VehicleLight::LightType;
  return f.Enum<T>("lightType",
                   {{"HeadLight", T::HeadLight},
                    {"BrakeLight", T::BrakeLight},
                    {"ReverseLight", T::ReverseLight},
                    {"Indicator", T::Indicator},
                    {"ParkLight", T::ParkLight},
                    {"HighBeamHeadLight", T::HighBeamHeadLight},
                    {"External", T::External}},
                   T::HeadLight);
}

namespace {
ComponentStep ReadVehicleLight(Fields& f) {
  auto type = ReadVehicleLightType(f);
  float inertia = f.Float("inertia", 1.f);
  int refreshRate = f.Int("refreshRate", 30);
  float flareBrightness = f.Float("flareBrightness", 1.5f);
  return [=](GameObject& go, const BuildContext&) {
    auto* l = go.AddComponent<VehicleLight>();
    l->lightType = type;
    l->inertia = inertia;
    l->refreshRate = refreshRate;
    l->flareBrightness = flareBrightness;
  };
}
}  // namespace

// Outside the unnamed namespace because RegisterEngineReaders calls it through its own
// declaration. The strings are the component names content must use.
void RegisterVehicleReaders(ContentLibrary& library) {
  ComponentRegistry& r = library.components();
  r.Add("VehicleController", ReadVehicleController);
  r.Add("VehicleWheel", ReadVehicleWheel);
  r.Add("ExhaustEffect", ReadExhaust);
  r.Add("VehicleLight", ReadVehicleLight);
}

}  // namespace eng::content
