#pragma once
// The driving world's data for the code that plays in it, on the scene's
// "World" object: the roads (nearest-point questions for the reset-to-road,
// the missions and an autopilot), the shaped ground and its water, and the
// layout it was built from. Lives and dies with its scene.
//
//   if (WorldMap* map = WorldMap::Instance()) {
//     RoadHit hit = map->roads.Nearest(position);
//     float ground = map->terrain.HeightAt(x, z);
//   }

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "world/road_network.h"
#include "world/world_layout.h"
#include "world/world_terrain.h"

namespace game {

class WorldMap final : public eng::Component {
 public:
  WorldLayout layout;
  WorldTerrain terrain;
  RoadNetwork roads;
  eng::vec3 spawnPosition{0.f};         // on the road nearest the layout's spawn
  eng::quat spawnRotation{1, 0, 0, 0};  // along that road

  // The loaded scene's map, or null (a scene without a world).
  static WorldMap* Instance();

 private:
  static eng::Ref<WorldMap> cache_;
};

}  // namespace game
