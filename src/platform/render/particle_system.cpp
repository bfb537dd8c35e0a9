/*
 * Simulates a capped list of particles on the CPU and works out their current colour and size.
 * Each Update passes the frame's time to Simulate, which first emits what is due through Spawn,
 * then ages and moves the particles, new ones included, and last erases the expired. The playing
 * flag governs only timed emission: after Stop without clearing, living particles go on until they
 * expire, and Emit still adds more. Enabled systems are kept in a shared registry that all()
 * exposes.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/render_registry.h"

namespace eng {

// Expects keys in ascending time and holds the end colours outside their range. Keys at nearly the
// same time give a hard step to the later colour instead of a division by zero.
vec4 Gradient::Evaluate(float t) const {
  if (keys.empty()) return vec4(1);
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.f;
      return glm::mix(keys[i - 1].color, keys[i].color, f);
    }
  return keys.back().color;
}

using Registry = RenderRegistry<ParticleSystem>;
void ParticleSystem::OnEnable() { Registry::Add(this); }
void ParticleSystem::OnDisable() { Registry::Remove(this); }
// Removing an unlisted system does nothing, while one destroyed when still listed would leave a
// dangling pointer.
ParticleSystem::~ParticleSystem() { Registry::Remove(this); }
const std::vector<ParticleSystem*>& ParticleSystem::all() { return Registry::list(); }

void ParticleSystem::Awake() {
  // Each system gets its own stream so particles never consume the game's seeded numbers.
  rng_ ^= reinterpret_cast<uintptr_t>(this) * 0x2545F4914F6CDD1Dull;
  if (main.playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

float ParticleSystem::Rand() {
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The top 24 bits over 2^24 fit a float exactly, so the result is at least 0 and always below 1.
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

void ParticleSystem::Play() {
  if (!playing_) cycleTime_ = 0;
  playing_ = true;
}
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}
void ParticleSystem::Clear() { particles_.clear(); }
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  const Transform* t = transform();
  vec3 localPos(0), localDir(0, 0, 1);
  switch (shape.shape) {
    case ParticleShape::Cone: {
      // The square root spreads points evenly over the disc: half the radius encloses a quarter of
      // the area, and a draw of 0.25 gives 0.5.
      float a = Rand() * 6.2831853f, r = std::sqrt(Rand());
      vec2 disc(std::cos(a) * r, std::sin(a) * r);
      localPos = vec3(disc * shape.radius, 0);
      float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.f, 89.f)));
      localDir = glm::normalize(vec3(disc * spread, 1));
      break;
    }
    case ParticleShape::Sphere: {
      vec3 d(Rand() * 2 - 1, Rand() * 2 - 1, Rand() * 2 - 1);
      if (glm::length(d) < 1e-4f) d = vec3(0, 0, 1);
      localDir = glm::normalize(d);
      localPos = localDir * shape.radius * std::cbrt(Rand());
      break;
    }
    case ParticleShape::Box:
      localPos = (vec3(Rand(), Rand(), Rand()) - 0.5f) * shape.boxSize;
      localDir = vec3(0, 0, 1);
      break;
  }
  Particle p;
  p.position = main.simulationSpace == ParticleSimulationSpace::World ? t->TransformPoint(localPos) : localPos;
  vec3 dir = main.simulationSpace == ParticleSimulationSpace::World ? t->TransformDirection(localDir) : localDir;
  p.velocity = dir * main.startSpeed;
  p.age = 0;
  // The floor keeps age / lifetime finite in ColorOf and SizeOf.
  p.lifetime = std::max(0.01f, main.startLifetime);
  p.size = main.startSizeMin >= 0 ? main.startSizeMin + (main.startSize - main.startSizeMin) * Rand() : main.startSize;
  p.rotation = (Rand() - 0.5f) * main.startRotationRange;
  p.color = main.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (playing_) {
    cycleTime_ += dt;
    if (cycleTime_ > main.duration && !main.loop) playing_ = false;
    if (emission.enabled && playing_) {
      emitAccumulator_ += std::max(0.f, emission.rateOverTime) * dt;
      int n = static_cast<int>(emitAccumulator_);
      // The fraction carries over, so slow rates aren't lost on short frames: 10 per second over
      // 0.25 s makes 2.5, emits 2 and keeps 0.5.
      emitAccumulator_ -= n;
      for (int i = 0; i < n; ++i) Spawn();
    }
  }
  const vec3 g(0, -9.81f * main.gravityModifier, 0);
  // Held at zero because a large drag * dt would otherwise reverse the velocity.
  const float damp = std::max(0.f, 1.f - main.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * damp;
    p.position += p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
}

vec4 ParticleSystem::ColorOf(const Particle& p) const {
  vec4 c = p.color;
  if (colorOverLifetime.enabled) c *= colorOverLifetime.color.Evaluate(p.age / p.lifetime);
  return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.size;
  float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
  return p.size *
         (sizeOverLifetime.startMultiplier + (sizeOverLifetime.endMultiplier - sizeOverLifetime.startMultiplier) * t);
}

}  // namespace eng
