#pragma once
// Exhaust smoke from a pipe: a particle system whose emission, speed and
// puff size follow the engine's load (more smoke on the throttle and at high
// revs, none with the engine off). The Tochan match switches the load-driven
// smoke off and calls SmokeTochan every frame for constant full smoke.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {

class ParticleSystem;
class VehicleController;

class ExhaustEffect final : public Component {
 public:
  // --- settings ---
  float minEmission = 4.f, maxEmission = 45.f;  // particles per second at idle / full load
  float minSpeed = 0.6f, maxSpeed = 2.5f;       // m/s
  float minSize = 0.15f, maxSize = 0.5f;        // metres

  Ref<VehicleController> carController;
  Ref<ParticleSystem> particle;  // on this object (made in Awake when missing)

  void InitTochan();
  void SmokeTochan();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool tochanReady_ = false;
};

}  // namespace eng
