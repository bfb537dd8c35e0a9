#pragma once
// The shaped ground of the driving world: the height grid made from the
// layout's recipe (rolling farmland inside the fence, hills rising beyond
// it), with pads levelled for villages and farms, the river's channel and
// the ponds dug in, and the roads' beds cut and filled so every road runs
// on an even surface. Also makes the roads' dense centre lines with their
// heights (smoothed, lifted over the river where a bridge carries them).
//
// Pure data: the world builder turns it into meshes and colliders.

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "world/road_network.h"
#include "world/world_layout.h"

namespace game {

struct WaterBody {
  std::vector<eng::vec3> line;  // river: centre line with the surface height; pond: one point, its middle
  float width = 0;              // river width or pond diameter
  bool pond = false;
};

struct BridgeSpan {
  int road = -1;
  float from = 0, to = 0;  // metres along the road
  float deck = 0;          // height of the deck in the middle
};

class WorldTerrain {
 public:
  // Shapes everything; `roads` receives the dense road lines.
  void Build(const WorldLayout& layout, RoadNetwork& roads);

  int resolution() const { return resolution_; }  // samples per side
  float cell() const { return cell_; }
  float origin() const { return origin_; }  // x and z of sample (0, 0)
  const std::vector<float>& heights() const { return heights_; }
  float Sample(int x, int z) const { return heights_[static_cast<size_t>(z) * resolution_ + x]; }
  // Bilinear height at a world point (clamped to the map), matching the
  // triangles of the ground mesh along its split diagonal.
  float HeightAt(float x, float z) const;
  // The height before roads, river and ponds were cut in (for placing
  // things beside them).
  float NaturalHeight(float x, float z) const;

  const std::vector<WaterBody>& water() const { return water_; }
  const RoadNetwork& river() const { return riverLine_; }
  const std::vector<BridgeSpan>& bridges() const { return bridges_; }
  // Whether a ground point is under water (river or pond), with `margin` metres of bank.
  bool InWater(eng::vec2 p, float margin = 0) const;
  // The surface height of the water at or nearest to a point (river or pond).
  float WaterLevelNear(eng::vec2 p) const;

 private:
  float BaseHeight(float x, float z) const;
  float Padded(float x, float z) const;
  void MakeRiver(const WorldLayout& layout);
  void MakeRoads(const WorldLayout& layout, RoadNetwork& roads);
  float Carve(float x, float z, float h, const RoadNetwork& roads) const;

  const WorldLayout* layout_ = nullptr;
  int resolution_ = 0;
  float cell_ = 4, origin_ = 0;
  std::vector<float> heights_;
  std::vector<WaterBody> water_;
  RoadNetwork riverLine_;
  std::vector<float> riverSurface_;  // per river line point
  std::vector<BridgeSpan> bridges_;
  struct Pad {
    eng::vec2 at;
    float radius, height;
  };
  std::vector<Pad> pads_;
};

}  // namespace game
