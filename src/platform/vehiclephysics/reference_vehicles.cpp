/*
 * Assembles two vehicles from code: a tractor with a VehicleController and a trolley with a
 * Trailer component. Each builder makes a root placed from the options, then adds the body, box
 * colliders, named marker points, wheels and, if asked, meshes; small helpers create the children,
 * materials and wheel colliders. Coordinates are local metres with x to the right, y up from the
 * ground and z forward. Marker names and child order matter for the trolley, since Trailer::Init
 * finds its points by name and each wheel model as a first child. Coupling the two is left to the
 * caller.
 */
#include "platform/vehiclephysics/reference_vehicles.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehiclephysics/exhaust_effect.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_light.h"
#include "platform/vehiclephysics/vehicle_wheel.h"

namespace eng {

namespace {

using Tuning = ReferenceTractorTuning;

GameObject* Child(const char* name, Transform* parent, vec3 local) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

std::shared_ptr<Material> Paint(vec4 colour, float metallic, float gloss) {
  auto m = Material::Create("Standard", colour);
  m->SetFloat("_Metallic", metallic);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

void Visual(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->SetSharedMaterial(std::move(mat));
}

// Visual only: no collider is added, so these blocks do not affect what the vehicle hits. A round
// of 0 gives plain edges.
GameObject* Block(const char* name, Transform* parent, vec3 centre, vec3 size, std::shared_ptr<Material> mat,
                  float round = 0.f) {
  GameObject* go = Child(name, parent, centre);
  Visual(go, round > 0 ? Meshes::RoundedBox(size, round) : Meshes::Box(size), std::move(mat));
  return go;
}

struct WheelSpec {
  const char* name;
  vec3 top;  // suspension top, local to the vehicle
  float radius, width, mass;
  float spring, damper, travel;
};

// Returns the collider and hands back its object through wheelObject, since callers hang more on
// it. The 0.5 aims the spring at mid-travel, 0.125 m for the tractor's 0.25 m.
WheelCollider* MakeWheel(const WheelSpec& s, Transform* parent, WheelFrictionCurve forward, WheelFrictionCurve sideways,
                         GameObject*& wheelObject) {
  wheelObject = Child(s.name, parent, s.top);
  auto* wc = wheelObject->AddComponent<WheelCollider>();
  wc->radius = s.radius;
  wc->mass = s.mass;
  wc->suspensionDistance = s.travel;
  wc->suspensionSpring = JointSpring{s.spring, s.damper, 0.5f};
  wc->forwardFriction = forward;
  wc->sidewaysFriction = sideways;
  return wc;
}

// The hub's radius is a little under the rim radius, so it fits inside: a 0.78 m rear tyre gets a
// rim radius of about 0.484 m and a hub of 0.468 m. Lugs scale with the tyre, about 0.055 m deep
// in that case, while plain tread stays at 0.015 m.
void TyreVisual(GameObject* model, float radius, float width, std::shared_ptr<Material> rubber,
                std::shared_ptr<Material> rim, bool lugs) {
  TyreShape shape;
  shape.radius = radius;
  shape.width = width;
  shape.rimRadius = radius * 0.62f;
  shape.treadBlocks = lugs ? 22 : 30;
  shape.treadDepth = lugs ? radius * 0.07f : 0.015f;
  GameObject* tyre = Child("Tyre", model->transform(), vec3(0.f));
  Visual(tyre, Meshes::Tyre(shape), rubber);
  GameObject* hub = Child("Rim", model->transform(), vec3(0.f));
  // The cylinder mesh stands along y; a quarter turn about z lays it along x, the axle's
  // direction.
  hub->transform()->SetLocalEulerAngles(vec3(0, 0, 90));
  Visual(hub, Meshes::Cylinder(radius * 0.6f, width * 0.8f, 24), rim);
}

}  // namespace

// Switching visuals off drops the meshes and also the lights and the exhaust, which are created in
// the same branch; body, colliders, wheels, chassis and markers are built either way.
GameObject* BuildReferenceTractor(const ReferenceVehicleOptions& o) {
  CreationScope scope;
  GameObject* root = GameObject::Create("Reference Tractor");
  scope.SetRoot(root);
  Transform* t = root->transform();
  t->SetPositionAndRotation(o.position, o.rotation);
  root->SetTag("Player");

  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(o.mass > 0 ? o.mass : Tuning::kMass);
  rb->SetAngularDrag(0.05f);

  // Collision shape on its own child, so the wheelie may pose the body model
  // without moving what the tractor collides with.
  GameObject* shape = Child("Colliders", t, vec3(0.f));
  // The hood box spans y 0.6 to 1.4 and the cab box 1.1 to 2.4, so they overlap without a gap and
  // leave contact with level ground to the wheels.
  auto* hood = Child("Hood", shape->transform(), vec3(0, 1.0f, 0.55f))->AddComponent<BoxCollider>();
  hood->SetSize(vec3(0.95f, 0.8f, 2.6f));
  auto* cab = Child("Cab", shape->transform(), vec3(0, 1.75f, -0.95f))->AddComponent<BoxCollider>();
  cab->SetSize(vec3(1.5f, 1.3f, 1.3f));

  // kComZ puts the marker 0.72 m ahead of the rear axle on a 2.4 m wheelbase. Standing level, a
  // centre of mass there loads the front axle with 0.72 / 2.4 = 30 percent of the weight, 1140 of
  // 3800 kg; moving it back makes the front lift more easily.
  Child("COM", t, vec3(0, Tuning::kComY, Tuning::kComZ));
  // Same height, 0.62 m, as the trolley's drawbar eye, so a coupled trolley rides about level.
  Child("TrailerAttachPoint", t, vec3(0, 0.62f, -1.85f));

  auto* vc = root->AddComponent<VehicleController>();
  vc->maxspeed = 40.f;
  vc->brakeTorque = 10000.f;
  vc->handbrakeTorque = 16000.f;
  vc->wheelType = WheelType::RWD;
  vc->engine.maxEngineTorque = 240.f;

  // Tractor tyres: the lugged rears grip hard both ways; the narrow ribbed
  // fronts steer but scrub sideways easily, which is what lets a tractor
  // pivot on one braked rear wheel.
  WheelFrictionCurve forward{0.3f, Tuning::kGripPeak, 0.8f, 0.75f, 1.f};
  WheelFrictionCurve sideways{0.25f, 0.95f, 0.6f, 0.75f, 1.f};
  // Values run peak slip, peak grip, sliding slip, sliding grip, stiffness. The fronts peak at 0.6
  // sideways against 0.95 at the rear, and slide at 0.5 against 0.75.
  WheelFrictionCurve frontSideways{0.25f, 0.6f, 0.6f, 0.5f, 1.f};
  // The suspension top sits 0.06 m above the wheel centre at ground contact, at 0.54 m front and
  // 0.84 m rear, so with the root at ground level a wheel touches down after dropping 0.06 m of
  // its travel.
  float frontTop = Tuning::kFrontRadius + 0.06f, rearTop = Tuning::kRearRadius + 0.06f;
  // The order is fixed as front left, front right, rear left, rear right: the slots and models
  // arrays below follow it, and the loop tells front from rear by index.
  const WheelSpec wheels[] = {
      {"FL",
       {-0.78f, frontTop, Tuning::kFrontAxleZ},
       Tuning::kFrontRadius,
       0.28f,
       45.f,
       Tuning::kFrontSpring,
       9000.f,
       Tuning::kTravel},
      {"FR",
       {0.78f, frontTop, Tuning::kFrontAxleZ},
       Tuning::kFrontRadius,
       0.28f,
       45.f,
       Tuning::kFrontSpring,
       9000.f,
       Tuning::kTravel},
      {"RL",
       {-0.88f, rearTop, Tuning::kRearAxleZ},
       Tuning::kRearRadius,
       0.46f,
       140.f,
       Tuning::kRearSpring,
       14000.f,
       Tuning::kTravel},
      {"RR",
       {0.88f, rearTop, Tuning::kRearAxleZ},
       Tuning::kRearRadius,
       0.46f,
       140.f,
       Tuning::kRearSpring,
       14000.f,
       Tuning::kTravel},
  };
  GameObject* wheelRoot = Child("Wheels", t, vec3(0.f));
  GameObject* modelRoot = Child("WheelModels", t, vec3(0.f));
  Ref<VehicleWheel>* slots[] = {&vc->FrontLeftWheelCollider, &vc->FrontRightWheelCollider, &vc->RearLeftWheelCollider,
                                &vc->RearRightWheelCollider};
  Ref<Transform>* models[] = {&vc->FrontLeftWheelTransform, &vc->FrontRightWheelTransform, &vc->RearLeftWheelTransform,
                              &vc->RearRightWheelTransform};
  // Declared outside the condition because the wheel loop names them; with visuals off they stay
  // null and are not used.
  std::shared_ptr<Material> rubber, rim, paint, dark, glass;
  if (o.visuals) {
    rubber = Paint({0.07f, 0.07f, 0.075f, 1}, 0.f, 0.25f);
    rim = Paint({0.95f, 0.75f, 0.1f, 1}, 0.3f, 0.6f);
    paint = Paint({0.75f, 0.08f, 0.06f, 1}, 0.25f, 0.7f);
    dark = Paint({0.15f, 0.15f, 0.16f, 1}, 0.5f, 0.4f);
    glass = Paint({0.25f, 0.35f, 0.4f, 1}, 0.6f, 0.9f);
  }
  for (int i = 0; i < 4; ++i) {
    GameObject* wheelObject;
    MakeWheel(wheels[i], wheelRoot->transform(), forward, i < 2 ? frontSideways : sideways, wheelObject);
    auto* vw = wheelObject->AddComponent<VehicleWheel>();
    GameObject* model = Child((std::string(wheels[i].name) + "_Model").c_str(), modelRoot->transform(),
                              wheels[i].top - vec3(0, 0.12f, 0));
    if (o.visuals) TyreVisual(model, wheels[i].radius, wheels[i].width, rubber, rim, i >= 2);
    vw->wheelModel = model->transform();
    // Only the rear pair takes the handbrake and only the front pair steers.
    vw->canHandbrake = i >= 2;
    vw->canSteer = i < 2;
    *slots[i] = vw;
    *models[i] = model->transform();
  }

  // The body model, and the wheelie pivot at the rear axle with markers
  // where the front wheels ride while the front is up.
  GameObject* chassis = Child("Chassis", t, vec3(0.f));
  vc->chassis = chassis;
  vec3 pivot(0, Tuning::kRearRadius, Tuning::kRearAxleZ);
  GameObject* offset = Child("ChassisOffset", t, pivot);
  // The markers are children of the pivot object, so the pivot is subtracted: the left one becomes
  // (-0.78, -0.3, 2.4), which lands at (-0.78, 0.48, 1.4) in the vehicle, the front wheel's centre
  // at rest height.
  Child("FL_WheelOffset", offset->transform(), vec3(-0.78f, Tuning::kFrontRadius, Tuning::kFrontAxleZ) - pivot);
  Child("FR_WheelOffset", offset->transform(), vec3(0.78f, Tuning::kFrontRadius, Tuning::kFrontAxleZ) - pivot);

  if (o.visuals) {
    Transform* c = chassis->transform();
    Block("Hood", c, vec3(0, 1.08f, 0.75f), vec3(0.9f, 0.72f, 2.1f), paint, 0.08f);
    Block("Grille", c, vec3(0, 1.0f, 1.83f), vec3(0.8f, 0.6f, 0.06f), dark);
    Block("Frame", c, vec3(0, 0.62f, 0.6f), vec3(0.62f, 0.32f, 2.4f), dark);
    Block("Axle", c, vec3(0, Tuning::kFrontRadius, Tuning::kFrontAxleZ), vec3(1.4f, 0.14f, 0.16f), dark);
    Block("Transmission", c, vec3(0, 0.85f, -0.85f), vec3(0.8f, 0.7f, 1.0f), dark);
    Block("FenderL", c, vec3(-0.88f, 1.62f, -1.0f), vec3(0.55f, 0.06f, 1.5f), paint, 0.02f);
    Block("FenderR", c, vec3(0.88f, 1.62f, -1.0f), vec3(0.55f, 0.06f, 1.5f), paint, 0.02f);
    Block("Seat", c, vec3(0, 1.45f, -1.15f), vec3(0.5f, 0.12f, 0.45f), dark, 0.04f);
    Block("Roof", c, vec3(0, 2.55f, -0.95f), vec3(1.6f, 0.08f, 1.5f), paint, 0.03f);
    for (float x : {-0.72f, 0.72f})
      for (float z : {-1.6f, -0.3f}) Block("Pillar", c, vec3(x, 2.0f, z), vec3(0.06f, 1.1f, 0.06f), dark);
    Block("Dash", c, vec3(0, 1.55f, -0.35f), vec3(0.7f, 0.4f, 0.25f), paint, 0.04f);
    Block("Windscreen", c, vec3(0, 2.05f, -0.3f), vec3(1.38f, 0.9f, 0.03f), glass);
    GameObject* pipe = Child("Exhaust", c, vec3(0.32f, 2.0f, 1.45f));
    Visual(pipe, Meshes::Cylinder(0.05f, 0.9f, 12), dark);
    // The pipe is centred on its own origin and 0.9 m long, so 0.45 m up is its top end.
    GameObject* smoke = Child("ExhaustOutlet", pipe->transform(), vec3(0, 0.45f, 0));
    smoke->AddComponent<ExhaustEffect>();
    auto lamp = Paint({1.f, 0.95f, 0.8f, 1}, 0.f, 0.9f);
    for (float x : {-0.3f, 0.3f}) {
      Block("Lamp", c, vec3(x, 1.2f, 1.86f), vec3(0.14f, 0.14f, 0.04f), lamp);
      GameObject* head = Child("HeadLight", c, vec3(x, 1.2f, 1.9f));
      head->AddComponent<VehicleLight>()->lightType = VehicleLight::LightType::HeadLight;
    }
    auto red = Paint({0.7f, 0.05f, 0.05f, 1}, 0.f, 0.9f);
    for (float x : {-1.05f, 1.05f}) {
      Block("TailLamp", c, vec3(x, 1.55f, -1.72f), vec3(0.1f, 0.08f, 0.04f), red);
      GameObject* brake = Child("BrakeLight", c, vec3(x, 1.55f, -1.76f));
      // Lights face forward along z unless turned, so the brake lights are rotated to shine
      // backwards.
      brake->transform()->SetLocalEulerAngles(vec3(0, 180, 0));
      brake->AddComponent<VehicleLight>()->lightType = VehicleLight::LightType::BrakeLight;
    }
    auto amber = Paint({1.f, 0.55f, 0.05f, 1}, 0.f, 0.9f);
    for (float x : {-0.5f, 0.5f}) {
      Block("IndicatorLamp", c, vec3(x, 1.5f, 1.86f), vec3(0.08f, 0.06f, 0.04f), amber);
      Child("Indicator", c, vec3(x, 1.5f, 1.9f))->AddComponent<VehicleLight>()->lightType =
          VehicleLight::LightType::Indicator;
    }
    Block("Hitch", c, vec3(0, 0.62f, -1.7f), vec3(0.2f, 0.12f, 0.35f), dark);
  }

  if (o.sounds) {
    vc->engineClipIdle = Assets::Load<AudioClip>("engine_diesel_idle");
    vc->engineClipHigh = Assets::Load<AudioClip>("engine_diesel_running");
    vc->hornClip = Assets::Load<AudioClip>("horn_classic");
  }
  return root;
}

// Creates the body here with 1200 kg by default; Trailer::Init adds its own 1500 kg body only when
// it finds none. The three marker names must match the ones Init looks up from the root.
GameObject* BuildReferenceTrolley(const ReferenceVehicleOptions& o) {
  CreationScope scope;
  GameObject* root = GameObject::Create("Reference Trolley");
  scope.SetRoot(root);
  Transform* t = root->transform();
  t->SetPositionAndRotation(o.position, o.rotation);

  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(o.mass > 0 ? o.mass : 1200.f);
  GameObject* shape = Child("Colliders", t, vec3(0.f));
  // The bed ahead of the axle puts a little weight on the hitch, which a
  // trolley needs to tow straight.
  auto* bed = Child("Bed", shape->transform(), vec3(0, 1.0f, 0.1f))->AddComponent<BoxCollider>();
  bed->SetSize(vec3(2.1f, 0.3f, 3.4f));
  // Four thin walls around the bed (not one block over it), so a load sits
  // on the bed between them and can still tip over a wall in a hard turn.
  struct Wall {
    const char* name;
    vec3 centre, size;
  };
  // Each wall starts at y 1.145, just under the bed's top at 1.15, so there is no slit between
  // them for a load to catch in.
  for (const Wall& w :
       {Wall{"SideL", {-1.02f, 1.42f, 0.1f}, {0.06f, 0.55f, 3.4f}},
        Wall{"SideR", {1.02f, 1.42f, 0.1f}, {0.06f, 0.55f, 3.4f}},
        Wall{"Front", {0, 1.42f, 1.78f}, {2.1f, 0.55f, 0.06f}}, Wall{"Back", {0, 1.42f, -1.58f}, {2.1f, 0.55f, 0.06f}}})
    Child(w.name, shape->transform(), w.centre)->AddComponent<BoxCollider>()->SetSize(w.size);
  auto* bar = Child("Drawbar", shape->transform(), vec3(0, 0.66f, 2.35f))->AddComponent<BoxCollider>();
  bar->SetSize(vec3(0.16f, 0.12f, 1.1f));
  // This is 0.4 m ahead of the axle, and the eye is 3.1 m ahead of it, so the hitch carries 0.4 /
  // 3.1, about 13 percent: roughly 155 of 1200 kg.
  Child("COM", t, vec3(0, 0.85f, 0.25f));
  Child("AttachPoint", t, vec3(0, 0.62f, 2.95f));
  Child("CargoAttachPoint", t, vec3(0, 1.16f, 0.1f));

  root->AddComponent<Trailer>();
  WheelFrictionCurve forward{0.3f, 1.0f, 0.8f, 0.75f, 1.f};
  WheelFrictionCurve sideways{0.25f, 0.95f, 0.6f, 0.75f, 1.f};
  std::shared_ptr<Material> rubber, rim, paint, dark;
  if (o.visuals) {
    rubber = Paint({0.07f, 0.07f, 0.075f, 1}, 0.f, 0.25f);
    rim = Paint({0.8f, 0.8f, 0.82f, 1}, 0.7f, 0.6f);
    paint = Paint({0.1f, 0.32f, 0.65f, 1}, 0.2f, 0.5f);
    dark = Paint({0.15f, 0.15f, 0.16f, 1}, 0.5f, 0.4f);
  }
  for (float x : {-1.0f, 1.0f}) {
    GameObject* w;
    WheelSpec s{x < 0 ? "TL" : "TR", {x, 0.52f, -0.15f}, 0.45f, 0.3f, 40.f, 90000.f, 7000.f, 0.15f};
    WheelCollider* wc = MakeWheel(s, t, forward, sideways, w);
    wc->rollingResistance = 0.02f;
    // Has to be the wheel object's first child, because Trailer::Init takes child 0 as the model
    // it moves; it exists without visuals too.
    GameObject* model = Child("Model", w->transform(), vec3(0, -0.1f, 0));
    if (o.visuals) TyreVisual(model, 0.45f, 0.3f, rubber, rim, false);
  }
  if (o.visuals) {
    // The bed mesh is thinner than its collider but shares the top at 1.15 m, so a load appears to
    // rest on it.
    Block("Bed", t, vec3(0, 1.09f, 0.1f), vec3(2.1f, 0.12f, 3.4f), paint);
    Block("SideL", t, vec3(-1.02f, 1.42f, 0.1f), vec3(0.06f, 0.55f, 3.4f), paint);
    Block("SideR", t, vec3(1.02f, 1.42f, 0.1f), vec3(0.06f, 0.55f, 3.4f), paint);
    Block("Front", t, vec3(0, 1.42f, 1.78f), vec3(2.1f, 0.55f, 0.06f), paint);
    Block("Back", t, vec3(0, 1.42f, -1.58f), vec3(2.1f, 0.55f, 0.06f), paint);
    Block("Chassis", t, vec3(0, 0.8f, 0.1f), vec3(1.4f, 0.2f, 3.0f), dark);
    Block("Drawbar", t, vec3(0, 0.66f, 2.35f), vec3(0.14f, 0.1f, 1.2f), dark);
    Block("Axle", t, vec3(0, 0.42f, -0.15f), vec3(1.9f, 0.1f, 0.1f), dark);
  }
  return root;
}

}  // namespace eng
