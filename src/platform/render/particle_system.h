#pragma once
// CPU particles drawn as camera-facing billboards (smoke, dust, sparks). The
// system simulates in its own Update (scaled game time) and the renderer
// draws what is alive, so it behaves the same headless.
//
//   auto* ps = obj->AddComponent<eng::ParticleSystem>();
//   ps->main.startLifetime = 2; ps->main.startSpeed = 1.5f; ps->main.startSize = 0.4f;
//   ps->emission.rateOverTime = 30;
//   ps->colorOverLifetime.enabled = true;
//   ps->colorOverLifetime.color = eng::Gradient{{0, {1, 1, 1, 0.6f}}, {1, {0.5f, 0.5f, 0.5f, 0}}};
//
// Particles leave along the shape's cone (around the object's forward axis,
// +Z) and keep world positions after leaving (world simulation space).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Material;

// Colour keys over 0..1, interpolated linearly; empty evaluates to white.
struct Gradient {
  struct Key {
    float time;
    vec4 color;
  };
  std::vector<Key> keys;
  Gradient() = default;
  Gradient(std::initializer_list<Key> k) : keys(k) {}
  vec4 Evaluate(float t) const;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere, Box };

class ParticleSystem final : public Component {
 public:
  struct MainModule {
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    float startLifetime = 5;  // seconds
    float startSpeed = 5;     // metres per second
    float startSize = 1;      // metres
    float startSizeMin = -1;  // when >= 0, sizes vary between this and startSize
    vec4 startColor{1, 1, 1, 1};
    float startRotationRange = 360;  // degrees, random spin at birth
    float gravityModifier = 0;       // times 9.81 m/s² downwards
    float drag = 0;                  // 1/s slowing
    int maxParticles = 1000;
    bool playOnAwake = true;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
  } main;
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
  } emission;
  struct ShapeModule {
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25;     // degrees, cone half angle
    float radius = 0.2f;  // metres
    vec3 boxSize{1, 1, 1};
  } shape;
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  } colorOverLifetime;
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float startMultiplier = 1, endMultiplier = 1;
  } sizeOverLifetime;
  // Null: a soft round puff, alpha-blended.
  std::shared_ptr<Material> material;

  void Play();
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Advances by dt seconds (Update calls it with the frame's game time).
  void Simulate(float dt);

  struct Particle {
    vec3 position, velocity;
    float age, lifetime, size, rotation;
    vec4 color;  // start colour
  };
  const std::vector<Particle>& particles() const { return particles_; }
  vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  static const std::vector<ParticleSystem*>& all();
  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  ~ParticleSystem() override;

 private:
  float Rand();
  void Spawn();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitAccumulator_ = 0, cycleTime_ = 0;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace eng
