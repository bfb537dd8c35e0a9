#pragma once
// Builds the driving world from its layout, one step at a time so the
// loading bar moves while it works: the shaped ground in tiles, roads,
// water, fields, the villages, farms and other props in static batches,
// then the trees and bushes. Everything goes under one "World" object that
// carries the WorldMap (roads and ground for the game's code).
//
//   WorldBuilder world(LoadWorldLayout("farmland.json"));
//   world.Shape();    // heights, roads, water: pure data
//   world.Ground();   // terrain tiles and collider
//   ...
//   WorldMap* map = world.map();

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "scenes/world/world_art.h"
#include "world/world_layout.h"

namespace eng {
class GameObject;
class Material;
class Transform;
}  // namespace eng

namespace game {

class PlantSet;
class StaticBatch;
class WorldDetail;
class WorldMap;

// Somewhere a prop stands, so later props and plants keep clear of it.
struct Footprint {
  eng::vec2 at;
  float radius;
};

class WorldBuilder {
 public:
  explicit WorldBuilder(WorldLayout layout);
  ~WorldBuilder();

  void Shape();        // the height grid, road lines and water (no objects yet besides the World)
  void Ground();       // terrain tiles with their colours, the terrain collider
  void Roads();        // road ribbons and colliders, tagged "Road"
  void Water();        // river and ponds, tagged "Water"
  void Fields();       // crop fields and their bunds
  void Settlements();  // villages, farms, the fuel station, bridges, fences
  void Plants();       // orchards (FoliageSpawner), scattered trees, roadside rows
  void Finish();       // static batches into renderers

  WorldMap* map() const { return map_; }
  WorldDetail* detail() const { return detail_; }
  eng::GameObject* root() const { return root_; }
  const WorldMaterials& materials() const { return materials_; }
  // Parents of the optional detail (grass clumps, small props) that the
  // graphics settings may hide.
  const std::vector<eng::GameObject*>& detailRoots() const { return detailRoots_; }
  // Counts for the log and the benchmarks.
  struct Stats {
    int props = 0, plants = 0, colliders = 0;
    size_t batchTriangles = 0, groundTriangles = 0;
    double shapeMs = 0, groundMs = 0, roadsMs = 0, waterMs = 0, fieldsMs = 0, settlementsMs = 0, plantsMs = 0,
           finishMs = 0;  // how long each step took
  };
  const Stats& stats() const { return stats_; }

  // Whether a disc is clear of roads, water and the props placed so far.
  bool Clear(eng::vec2 at, float radius, float roadMargin = 2.f) const;
  void Occupy(eng::vec2 at, float radius) { used_.push_back({at, radius}); }
  // A static box collider (world centre, size, heading in degrees).
  void Collider(eng::vec3 centre, eng::vec3 size, float yaw, const char* tag = "Untagged");

  // For the prop makers.
  StaticBatch& batch() { return *batch_; }
  Stats& mutableStats() { return stats_; }
  float Ground(float x, float z) const;  // the terrain height
  eng::Transform* propsRoot() const;

 private:
  WorldLayout layout_;
  WorldMaterials materials_;
  std::unique_ptr<StaticBatch> batch_;
  std::unique_ptr<PlantSet> plants_;
  WorldMap* map_ = nullptr;
  WorldDetail* detail_ = nullptr;
  eng::GameObject* root_ = nullptr;
  eng::GameObject* props_ = nullptr;
  eng::GameObject* colliders_ = nullptr;
  std::vector<eng::GameObject*> detailRoots_;
  std::vector<Footprint> used_;
  Stats stats_;
};

}  // namespace game
