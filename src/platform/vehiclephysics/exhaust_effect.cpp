/*
 * Drives a particle system from engine load, so smoke gets denser, faster and larger with throttle
 * and revs. Awake finds or builds the particle system and Start finds the controller; Update does
 * nothing until both exist. A separate pair of calls pushes the smoke to its maximum directly.
 */
#include "platform/vehiclephysics/exhaust_effect.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace eng {

void ExhaustEffect::Awake() {
  particle = gameObject()->GetComponent<ParticleSystem>();
  // An existing particle system keeps its own settings; these defaults apply only to one created
  // here.
  if (!particle) {
    ParticleSystem* ps = gameObject()->AddComponent<ParticleSystem>();
    // Soft grey puffs rising from the pipe and thinning out.
    ps->main.startLifetime = 1.6f;
    ps->main.startSpeed = minSpeed;
    ps->main.startSize = minSize;
    ps->main.startColor = vec4(0.42f, 0.42f, 0.43f, 0.4f);
    ps->main.gravityModifier = -0.05f;
    ps->main.drag = 0.8f;
    ps->main.maxParticles = 200;
    ps->emission.rateOverTime = minEmission;
    ps->shape.angle = 12.f;
    ps->shape.radius = 0.04f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient{{0.f, {1, 1, 1, 0.7f}}, {1.f, {1.2f, 1.2f, 1.2f, 0.f}}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.startMultiplier = 0.5f;
    ps->sizeOverLifetime.endMultiplier = 1.8f;
    particle = ps;
  }
  // Puffs leave along the object's forward axis; a pipe points up.
  if (glm::length(transform()->localEulerAngles()) < 1e-3f) transform()->SetLocalEulerAngles(vec3(-90.f, 0, 0));
}

void ExhaustEffect::Start() {
  if (!carController) carController = gameObject()->GetComponentInParent<VehicleController>();
}

void ExhaustEffect::Update() {
  ParticleSystem* ps = particle.get();
  VehicleController* c = carController.get();
  if (!ps || !c) return;
  if (!c->engineRunning) {
    ps->emission.enabled = false;
    return;
  }
  ps->emission.enabled = true;
  // The floor of 1 prevents division by zero when both RPM limits are equal.
  float range = std::max(1.f, c->engine.maxEngineRPM - c->engine.minEngineRPM);
  float revs = std::clamp((c->engineRPM - c->engine.minEngineRPM) / range, 0.f, 1.f);
  // Halfway through the rev range at full throttle gives 0.65 + 0.35 * 0.5 = 0.825, so each value
  // sits 82.5% of the way from its minimum to its maximum.
  float load = std::clamp(0.65f * c->throttle() + 0.35f * revs, 0.f, 1.f);
  ps->emission.rateOverTime = minEmission + (maxEmission - minEmission) * load;
  ps->main.startSpeed = minSpeed + (maxSpeed - minSpeed) * load;
  ps->main.startSize = minSize + (maxSize - minSize) * load;
}

void ExhaustEffect::InitTochan() {
  if (!particle) particle = gameObject()->GetComponent<ParticleSystem>();
  tochanReady_ = particle != nullptr;
}

// Has no effect until InitTochan has found a particle system. Update overwrites these values
// whenever it runs with a controller, so call this again to hold them.
void ExhaustEffect::SmokeTochan() {
  ParticleSystem* ps = particle.get();
  if (!tochanReady_ || !ps) return;
  if (!ps->emission.enabled) ps->emission.enabled = true;
  ps->emission.rateOverTime = maxEmission;
  ps->main.startSpeed = maxSpeed;
  ps->main.startSize = maxSize;
}

}  // namespace eng
