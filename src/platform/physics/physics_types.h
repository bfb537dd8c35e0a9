#pragma once
// Plain records the physics hands to game code: ray-cast hits, contacts and
// the Collision passed to OnCollisionEnter. Colliders and rigid bodies are
// referred to by Ref so a record kept past a Destroy does not dangle.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// How AddForce interprets its vector.
enum class ForceMode {
  Force,           // newtons, over the physics step
  Acceleration,    // metres per second squared, mass ignored
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, mass ignored
};

enum class QueryTriggerInteraction { Ignore, Collide };

// Layer masks: bit n selects objects on layer n.
inline constexpr int kAllLayers = ~0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

struct RaycastHit {
  vec3 point{0.f};
  vec3 normal{0.f, 1.f, 0.f};
  float distance = 0;
  Collider* collider = nullptr;    // valid until the end of the frame
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  Transform* transform() const;    // the rigid body's transform, else the collider's
};

struct ContactPoint {
  vec3 point{0.f};
  vec3 normal{0.f, 1.f, 0.f};  // points from the other collider towards this one
  float separation = 0;        // negative when penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component's OnCollisionEnter receives; seen from that component's
// side, so `collider` is the one it touched.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
  Transform* transform = nullptr;
  vec3 relativeVelocity{0.f};  // other minus this, at the first contact
  vec3 impulse{0.f};           // total impulse of the step, applied to this side
  std::vector<ContactPoint> contacts;
};

}  // namespace eng
