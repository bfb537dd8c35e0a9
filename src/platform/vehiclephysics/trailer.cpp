/*
 * Couples a trolley to a tractor with a ball joint and keeps its wheel models on the physics
 * wheels. Init prepares the body, markers and wheel list once, from Start or from AttachTrailer,
 * whichever comes first. Attaching drops any former coupling, moves a distant trolley behind the
 * hitch, then creates the joint and links both sides; DetachTrailer removes the joint and the
 * links.
 */
#include "platform/vehiclephysics/trailer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace eng {

Rigidbody* Trailer::rigid() const { return gameObject()->GetComponent<Rigidbody>(); }

void Trailer::Init() {
  if (isInit) return;
  isInit = true;
  Transform* root = transform();
  Rigidbody* rb = rigid();
  if (!rb) {
    rb = gameObject()->AddComponent<Rigidbody>();
    rb->SetMass(1500.f);
  }
  if (!attachPoint) attachPoint = root->Find("AttachPoint");
  if (!cargoAttachPoint) cargoAttachPoint = root->Find("CargoAttachPoint");
  if (!COM) COM = root->Find("COM");
  // The local position is used as it stands, so COM has to sit directly under the trolley's root.
  if (COM) rb->SetCenterOfMass(COM->localPosition());
  rb->SetSleepThreshold(std::min(rb->sleepThreshold(), 0.02f));
  rb->SetInterpolate(true);
  if (trailerWheels.empty()) {
    // Each wheel's model is the first child of its wheel object.
    for (WheelCollider* wc : gameObject()->GetComponentsInChildren<WheelCollider>(true)) {
      TrailerWheel w;
      w.wheelCollider = wc;
      if (wc->transform()->childCount() > 0) w.wheelModel = wc->transform()->GetChild(0);
      trailerWheels.push_back(w);
    }
  }
}

void Trailer::Start() { Init(); }

void Trailer::AttachTrailer(VehicleController* vehicle) {
  if (!vehicle) return;
  Init();
  if (attachedVehicle.get() == vehicle) return;
  // Runs before the body check, so a failed coupling still ends the former one.
  DetachTrailer();
  Rigidbody* mine = rigid();
  Rigidbody* theirs = vehicle->rigid();
  if (!mine || !theirs) {
    Log::Error("Trailer " + gameObject()->name() + " cannot couple: the trolley or the tractor has no body");
    return;
  }
  Transform* hitch = vehicle->trailerAttachPoint ? vehicle->trailerAttachPoint.get() : vehicle->transform();
  vec3 eyeLocal = attachPoint ? transform()->InverseTransformPoint(attachPoint->position()) : vec3(0.f);
  vec3 hitchWorld = hitch->position();
  if (glm::distance(transform()->TransformPoint(eyeLocal), hitchWorld) > snapDistance) {
    // Spawned anywhere (a mission spawns it on the tractor): line it up
    // behind the hitch with the tractor's heading.
    quat heading = vehicle->transform()->rotation();
    // Solves for the root position that puts the eye on the hitch: with no rotation and unit
    // scale, eye (0, 0.62, 2.95) and hitch (0, 0.62, -1.85) give (0, 0, -4.8).
    vec3 pos = hitchWorld - heading * (eyeLocal * transform()->lossyScale());
    transform()->SetPositionAndRotation(pos, heading);
    // Matching the tractor's velocity keeps the new joint from having to jerk the trolley up to
    // speed.
    mine->SetVelocity(theirs->velocity());
    mine->SetAngularVelocity(vec3(0.f));
  }
  BallJoint* j = gameObject()->AddComponent<BallJoint>();
  j->SetAutoConfigureConnectedAnchor(false);
  j->SetAnchor(eyeLocal);
  j->SetConnectedAnchor(vehicle->transform()->InverseTransformPoint(hitchWorld));
  j->SetLimits(pitchLimit, yawLimit, rollLimit);
  j->SetEnableCollision(false);
  j->SetConnectedBody(theirs);
  joint = j;
  attachedVehicle = vehicle;
  vehicle->attachedTrailer = this;
  // A sleeping body might not react to the new joint.
  mine->WakeUp();
  theirs->WakeUp();
}

// Clears the tractor's link only if it still points here, and changes nothing when uncoupled.
void Trailer::DetachTrailer() {
  if (joint) Destroy(joint.get());
  joint.reset();
  if (VehicleController* v = attachedVehicle.get())
    if (v->attachedTrailer.get() == this) v->attachedTrailer.reset();
  attachedVehicle.reset();
}

float Trailer::hitchError() const { return joint ? joint->anchorError() : 0.f; }

void Trailer::Update() {
  for (TrailerWheel& w : trailerWheels) {
    // A wheel object without a child gets no model in Init and is skipped here.
    if (!w.wheelCollider || !w.wheelModel) continue;
    vec3 p;
    quat r;
    w.wheelCollider->GetWorldPose(p, r);
    w.wheelModel->SetPositionAndRotation(p, r);
  }
}

// A trolley is coupled by code only; running into a tractor does nothing.
void Trailer::OnTriggerEnter(Collider* /*other*/) {}

}  // namespace eng
