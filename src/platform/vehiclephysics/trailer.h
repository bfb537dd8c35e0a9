#pragma once
// A trolley: its own Rigidbody and wheels, coupled to a tractor's hitch by a
// ball joint at its drawbar eye. Coupling is done by code only (a mission
// hitches the trolley when it spawns); touching a tractor does nothing.
//
// Init() is the one-time set-up (body, wheel lists, joint limits); the
// trailer runs it itself when it starts, and a mission may run it earlier
// so it can couple at once. AttachTrailer() places the trolley behind the
// tractor when it is far from the hitch, or leaves a near one where it is
// and lets the joint pull the last few centimetres in.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class BallJoint;
class Rigidbody;
class Transform;
class VehicleController;
class WheelCollider;

class Trailer final : public Component {
 public:
  struct TrailerWheel {
    Ref<WheelCollider> wheelCollider;
    Ref<Transform> wheelModel;
  };

  // --- settings (children found by name in Init when left empty) ---
  Ref<Transform> attachPoint;       // drawbar eye ("AttachPoint")
  Ref<Transform> cargoAttachPoint;  // where a mission places its cargo ("CargoAttachPoint")
  Ref<Transform> COM;               // centre of mass ("COM")
  std::vector<TrailerWheel> trailerWheels;
  float pitchLimit = 35.f, yawLimit = 80.f, rollLimit = 25.f;  // degrees the hitch allows
  float snapDistance = 0.5f;  // metres: a trolley further from the hitch is moved to it when coupled

  // --- state ---
  bool isInit = false;
  Ref<VehicleController> attachedVehicle;
  Ref<BallJoint> joint;

  void Init();
  void AttachTrailer(VehicleController* vehicle);
  void DetachTrailer();
  bool attached() const { return static_cast<bool>(attachedVehicle); }
  Rigidbody* rigid() const;
  // Distance between the drawbar eye and the tractor's hitch (0 when uncoupled).
  float hitchError() const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace eng
