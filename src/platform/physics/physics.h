#pragma once
// Scene queries on the active scene's physics world, for game code.

#include "platform/physics/physics_types.h"

namespace eng {

class Physics {
 public:
  // Casts a ray; maxDistance may be infinity. Triggers are skipped unless
  // asked for.
  static bool Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool Raycast(vec3 origin, vec3 direction, float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers);
  static vec3 gravity();
  static void SetGravity(vec3 g);
};

}  // namespace eng
