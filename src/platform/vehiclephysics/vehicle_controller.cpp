/*
 * Wires a tractor together and runs its per-frame and per-step work. Awake binds the wheels, body
 * and helper points that the rest depends on, then sets up the body, sounds, engine and wheelie in
 * that order. Update handles what is seen and heard, while FixedUpdate settles whether the body
 * sleeps and then passes the step to Drive. Gear changes from the driver or from Drive meet in
 * StartGearChange, whose routine holds changingGear up so that no drive reaches the wheels until
 * the new gear is in.
 */
#include "platform/vehiclephysics/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"
#include "platform/vehiclephysics/vehicle_wheel.h"

namespace eng {

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

// FindParts fills the cached reference. Before that each call looks the body up again, and the
// result is null without a game object or a Rigidbody.
Rigidbody* VehicleController::rigid() const {
  if (rigid_) return rigid_.get();
  return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr;
}

// Builds a new list on each call, so a wheel that is replaced or removed is picked up by the next
// caller.
std::vector<VehicleWheel*> VehicleController::AllWheels() const {
  std::vector<VehicleWheel*> out;
  for (const Ref<VehicleWheel>* w :
       {&FrontLeftWheelCollider, &FrontRightWheelCollider, &RearLeftWheelCollider, &RearRightWheelCollider})
    if (*w) out.push_back(w->get());
  return out;
}

VehicleWheel* VehicleController::Wheel(WheelCorner corner) const {
  switch (corner) {
    case WheelCorner::FrontLeft:
      return FrontLeftWheelCollider.get();
    case WheelCorner::FrontRight:
      return FrontRightWheelCollider.get();
    case WheelCorner::RearLeft:
      return RearLeftWheelCollider.get();
    case WheelCorner::RearRight:
      return RearRightWheelCollider.get();
  }
  return nullptr;
}

// Wheels, models and helper points that are already assigned are kept; only empty ones are filled.
// The Rigidbody reference is the exception and is looked up afresh.
void VehicleController::FindParts() {
  rigid_ = gameObject()->GetComponent<Rigidbody>();
  Transform* root = transform();

  // Wheels left unassigned are found among the children: the two furthest
  // forward are the front axle, negative local X is the left side.
  if (!FrontLeftWheelCollider || !FrontRightWheelCollider || !RearLeftWheelCollider || !RearRightWheelCollider) {
    std::vector<VehicleWheel*> found = gameObject()->GetComponentsInChildren<VehicleWheel>(true);
    std::vector<std::pair<vec3, VehicleWheel*>> placed;
    // Positions are taken in the root's space, so the way the tractor faces in the world does not
    // affect which wheel counts as front or left.
    for (VehicleWheel* w : found) placed.push_back({root->InverseTransformPoint(w->transform()->position()), w});
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first.z > b.first.z; });
    // With fewer than four wheels the empty corners stay empty. With six, entries 0 and 1 become
    // the front axle and 4 and 5 the rear; the middle pair gets no corner.
    if (placed.size() >= 4) {
      auto side = [](auto& a, auto& b, Ref<VehicleWheel>& left, Ref<VehicleWheel>& right) {
        bool aLeft = a.first.x < b.first.x;
        if (!left) left = aLeft ? a.second : b.second;
        if (!right) right = aLeft ? b.second : a.second;
      };
      side(placed[0], placed[1], FrontLeftWheelCollider, FrontRightWheelCollider);
      side(placed[placed.size() - 2], placed[placed.size() - 1], RearLeftWheelCollider, RearRightWheelCollider);
    }
  }
  const WheelCorner corners[] = {WheelCorner::FrontLeft, WheelCorner::FrontRight, WheelCorner::RearLeft,
                                 WheelCorner::RearRight};
  Ref<Transform>* models[] = {&FrontLeftWheelTransform, &FrontRightWheelTransform, &RearLeftWheelTransform,
                              &RearRightWheelTransform};
  for (int i = 0; i < 4; ++i) {
    VehicleWheel* w = Wheel(corners[i]);
    if (!w) continue;
    w->carController = this;
    w->corner = corners[i];
    // These flags are only ever switched on here, so a rear wheel already set to steer keeps doing
    // so.
    if (IsFront(corners[i]))
      w->canSteer = true;
    else
      w->canHandbrake = true;
    // The model may be assigned on the controller or on the wheel, and whichever side has it fills
    // the other. If both are set, neither changes.
    if (!*models[i] && w->wheelModel) *models[i] = w->wheelModel;
    if (!w->wheelModel && *models[i]) w->wheelModel = *models[i];
  }
  if (!chassis)
    if (Transform* c = root->Find("Chassis")) chassis = c->gameObject();
  if (!COM) COM = root->Find("COM");
  if (!trailerAttachPoint) trailerAttachPoint = root->Find("TrailerAttachPoint");

  // Geometry the steering and ESP need.
  if (FrontLeftWheelCollider && FrontRightWheelCollider && RearLeftWheelCollider && RearRightWheelCollider) {
    vec3 fl = root->InverseTransformPoint(FrontLeftWheelCollider->transform()->position());
    vec3 fr = root->InverseTransformPoint(FrontRightWheelCollider->transform()->position());
    vec3 rl = root->InverseTransformPoint(RearLeftWheelCollider->transform()->position());
    vec3 rr = root->InverseTransformPoint(RearRightWheelCollider->transform()->position());
    // An axle's position is the mean of its two wheels: front at 1.4 and rear at -1.1 gives 2.5
    // metres. The lower limit matters because UpdateAssists divides by the wheelbase. If a corner
    // is missing, the defaults from the header remain.
    wheelbase_ = std::max(0.5f, 0.5f * (fl.z + fr.z) - 0.5f * (rl.z + rr.z));
    frontTrack_ = std::max(0.3f, std::abs(fr.x - fl.x));
  }
}

void VehicleController::Awake() {
  // Has to come first, because the lines below use the body and the COM point it finds.
  FindParts();
  if (Rigidbody* rb = rigid()) {
    // This is the offset from COM's own parent, so COM belongs directly under the root.
    if (COM) rb->SetCenterOfMass(COM->localPosition());
    // A crawling tractor must not fall asleep under Bullet's default
    // thresholds (0.8 m/s); it sleeps only when truly still.
    rb->SetSleepThreshold(std::min(rb->sleepThreshold(), 0.02f));
    // The chase camera and the eye follow the tractor every frame, not
    // every physics step.
    rb->SetInterpolate(true);
  }
  // Must precede StartEngine, which plays only the sources that exist by then.
  CreateAudios();
  if (runEngineAtAwake) StartEngine();
  InitWheelie();
}

void VehicleController::Start() {
  // The player's tractor announces itself to the scene's registry.
  if (gameObject()->CompareTag("Player"))
    if (VehicleSceneManager* m = VehicleSceneManager::Instance())
      if (!m->activePlayerVehicle) m->RegisterPlayer(this);
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
  // A hard knock shakes the player's chase view.
  float impact = glm::length(collision.relativeVelocity);
  // Lighter bumps leave the view still. At exactly 2 m/s the camera receives a shake of 0.08.
  if (impact < 2.f) return;
  if (VehicleSceneManager* m = VehicleSceneManager::Instance())
    if (m->activePlayerVehicle.get() == this && m->activePlayerCamera) m->activePlayerCamera->Shake(impact);
}

void VehicleController::OnDestroy() {
  if (attachedTrailer) attachedTrailer->DetachTrailer();
}

// The trailer does the hitching itself; a null trailer is ignored.
void VehicleController::AttachTrailer(Trailer* trailer) {
  if (trailer) trailer->AttachTrailer(this);
}

void VehicleController::StartEngine() {
  engineState_.running = true;
  engineRunning = true;
  // Revs are lifted to the minimum but never lowered, so restarting while the engine is still
  // spinning down keeps the higher value.
  if (engineState_.rpm < engine.minEngineRPM) engineState_.rpm = engine.minEngineRPM;
  engineRPM = engineState_.rpm;
  if (engineSoundIdle && !engineSoundIdle->isPlaying()) engineSoundIdle->Play();
  if (engineSoundHigh && !engineSoundHigh->isPlaying()) engineSoundHigh->Play();
  if (engineSoundHighOff && !engineSoundHighOff->isPlaying()) engineSoundHighOff->Play();
}

// Revs are not zeroed here. Drive sees engineRunning false, cuts the throttle and lets UpdateRpm
// carry the revs on from where they were.
void VehicleController::KillEngine() {
  engineState_.running = false;
  engineRunning = false;
}

void VehicleController::KillOrStartEngine() {
  if (engineRunning)
    KillEngine();
  else
    StartEngine();
}

void VehicleController::GearShiftUp() {
  if (changingGear) return;
  // Reverse also stores currentGear as 0, so shifting up must ask for gear 0 itself and not for
  // currentGear + 1.
  if (direction == -1) {
    StartGearChange(0);
    return;
  }
  // The cast to int matters for an empty ratio list: the limit becomes -1 and nothing happens,
  // where unsigned arithmetic would wrap to a huge number.
  if (currentGear < int(gearbox.gearRatios.size()) - 1) StartGearChange(currentGear + 1);
}

// Steps from gear 2 to 1, to 0 and then to reverse. Once in reverse, a further call does nothing.
void VehicleController::GearShiftDown() {
  if (changingGear) return;
  if (direction == 1 && currentGear > 0)
    StartGearChange(currentGear - 1);
  else if (direction == 1)
    StartGearChange(-1);
}

Routine VehicleController::ChangeGear(int gear) {
  changingGear = true;
  // Gear and direction keep their old values during the delay. Drive treats changingGear as
  // disengaged and passes no engine torque meanwhile.
  co_await WaitForSeconds{gearbox.gearShiftingDelay};
  if (gear < 0) {
    direction = -1;
    currentGear = 0;
  } else {
    direction = 1;
    // Gear 9 with five ratios ends up as 4. The inner max keeps the upper bound at 0 for an empty
    // list, since clamp needs bounds in order.
    currentGear = std::clamp(gear, 0, std::max(0, int(gearbox.gearRatios.size()) - 1));
  }
  changingGear = false;
}

void VehicleController::StartGearChange(int gear) {
  // A new request replaces one still waiting, so the old gear is never applied. The stopped
  // routine does not clear changingGear; the new one does so when it finishes.
  if (gearRoutine_ && IsRunning(gearRoutine_)) StopRoutine(gearRoutine_);
  gearRoutine_ = StartRoutine(ChangeGear(gear));
}

void VehicleController::UpdateIndicators(float dt) {
  // The lights reset the timer; it only counts here (one blink cycle a second).
  indicatorTimer += dt;
}

void VehicleController::Update() {
  float dt = Time::deltaTime();
  // Latched once, so later changes to maxspeed leave the original top speed available.
  if (orgMaxSpeed <= 0) orgMaxSpeed = maxspeed;
  // Metres per second to km/h: 10 becomes 36. Being a length, it stays positive in reverse.
  if (Rigidbody* rb = rigid()) speed = glm::length(rb->velocity()) * 3.6f;
  UpdateIndicators(dt);
  UpdateEngineSounds();
  // Wheel models first: a wheelie then moves the front ones onto its markers.
  for (VehicleWheel* w : AllWheels())
    if (w->isActiveAndEnabled()) w->WheelAlign();
  OnUpdateWheelie();
}

void VehicleController::FixedUpdate() {
  Rigidbody* rb = rigid();
  // Drive uses the body without a check of its own, so this test has to stay ahead of it.
  if (!rb || !rb->bulletBody()) return;
  bool active = gasInput > 0.01f || brakeInput > 0.01f || std::abs(steerInput) > 0.01f || handbrakeInput > 0.01f ||
                leftWheelOnly || rightWheelOnly;
  if (rb->IsSleeping()) {
    // sleepSeen_ tells two cases apart in which isSleeping is false while the body sleeps. On the
    // first sleeping step it is still false, so the flag is set and the body left alone. On later
    // steps a false isSleeping means other code cleared it, and the body is woken.
    if (!sleepSeen_ && !active) {
      sleepSeen_ = true;  // it fell asleep during the last step
      isSleeping = true;
    } else if (active || !isSleeping) {
      // The driver did something, or someone cleared the flag: wake up.
      rb->WakeUp();
      isSleeping = false;
      sleepSeen_ = false;
    }
  } else {
    isSleeping = false;
    sleepSeen_ = false;
  }
  if (COM) {
    vec3 com = COM->localPosition();
    // COM may be moved during play. The tolerance avoids setting the body's centre of mass again
    // on steps where nothing changed.
    if (glm::distance(com, rb->centerOfMass()) > 1e-5f) rb->SetCenterOfMass(com);
  }
  // Runs last, so forces are worked out with the body already woken and its centre of mass up to
  // date.
  Drive(Time::fixedDeltaTime());
}

}  // namespace eng
