#pragma once
// Shared between the physics world's files: what userIndex says a Bullet
// object is, the broadphase groups, and the layer test of queries.

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace eng::physics_detail {

// Tags in btCollisionObject::userIndex telling what userPointer is.
constexpr int kColliderTag = 0x434f4c;  // a Collider with its own object
constexpr int kBodyTag = 0x424f44;      // a Rigidbody's compound

// Broadphase groups. Static geometry only meets moving bodies; triggers meet
// moving and kinematic bodies (so a rig-driven tractor still crosses a
// finish line); kinematic bodies never meet static geometry.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 16;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;

inline bool LayerAllowed(const Collider* c, int layerMask) {
  return c && ((layerMask >> (c->gameObject()->layer() & 31)) & 1);
}

}  // namespace eng::physics_detail
