#pragma once
// The driving world as authored content (content/worlds/farmland.json):
// the recipe of the height grid, the roads as courses with widths, the
// river and ponds, villages, farms, the fuel station, fields, orchards and
// scattered trees, the boundary fence and the spawn point. Every position
// is [x, z] in metres from the middle of the map (x east, z north); the
// builder finds the heights. Nothing here knows about the engine.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "world/road_network.h"

namespace game {

struct HillWave {
  float amplitude = 2;     // metres
  float wavelength = 200;  // metres
  float angle = 0;         // degrees: the direction the wave runs
  float phase = 0;         // degrees
};

struct HeightRecipe {
  float base = 0;               // metres
  std::vector<HillWave> waves;  // summed over the whole map
  float inner = 0.35f;          // the waves' share of their height inside the fence (flatter farmland)
  float rimHeight = 40;         // metres the hills rise beyond the fence, at the map's edge
  float rimWidth = 130;         // metres from the fence to the edge
};

struct RoadCourse {
  std::string name;
  RoadKind kind = RoadKind::Paved;
  float width = 6;
  std::vector<eng::vec2> points;  // the course's control points, smoothed by the builder
};

struct RiverSpec {
  float width = 20;  // metres of water at the surface
  float depth = 3;   // metres below the banks at the middle
  float bank = 10;   // metres each side over which the banks slope down
  std::vector<eng::vec2> points;
};

struct PondSpec {
  eng::vec2 at{0.f};
  float radius = 20;
  float depth = 2;
};

struct VillageSpec {
  std::string name;
  eng::vec2 at{0.f};
  float radius = 70;  // metres: houses stand within it
  int houses = 10;
  bool temple = false;
  bool waterTower = false;
  uint32_t seed = 1;
};

struct FarmSpec {
  std::string name;
  eng::vec2 at{0.f};
  float heading = 0;  // degrees: the way the barn's doors face
  int hayStacks = 4;
  bool shed = true;
};

struct FuelStationSpec {
  eng::vec2 at{0.f};
  float heading = 0;  // degrees: the way the forecourt faces (towards its road)
};

enum class CropKind { Wheat = 0, Mustard = 1, Ploughed = 2, Sugarcane = 3, Green = 4 };

struct FieldSpec {
  eng::vec2 at{0.f};       // middle
  eng::vec2 size{60, 40};  // metres across and along the rows
  float heading = 0;       // degrees: the way the rows run
  CropKind crop = CropKind::Wheat;
  bool fence = false;
};

// An orchard or plantation: a FoliageSpawner grid.
struct OrchardSpec {
  std::string plant = "mango";  // a plant of the world's plant set
  eng::vec2 at{0.f};            // the first tree (the grid's corner)
  int count = 25;
  float spacing = 9;
};

// Trees and bushes scattered over a disc, kept off roads, water and buildings.
struct ScatterSpec {
  std::string plant = "neem";
  eng::vec2 at{0.f};
  float radius = 100;
  int count = 30;
  uint32_t seed = 1;
};

// Trees lining a road on both sides.
struct RoadsideSpec {
  std::string road;
  std::string plant = "eucalyptus";
  float spacing = 18;  // metres along the road
  float offset = 4;    // metres beyond the road's edge
};

struct WorldLayout {
  std::string name = "World";
  float size = 1600;  // metres, the map is size x size around the origin
  float cell = 4;     // metres between height samples
  float fence = 640;  // the boundary fence runs at +-fence on both axes
  uint32_t seed = 7;
  HeightRecipe height;
  std::vector<RoadCourse> roads;
  RiverSpec river;
  std::vector<PondSpec> ponds;
  std::vector<VillageSpec> villages;
  std::vector<FarmSpec> farms;
  std::vector<FuelStationSpec> fuelStations;
  std::vector<FieldSpec> fields;
  std::vector<OrchardSpec> orchards;
  std::vector<ScatterSpec> scatter;
  std::vector<RoadsideSpec> roadside;
  eng::vec2 spawn{0.f};
  float spawnHeading = 0;  // degrees, 0 = north (+z), 90 = east
};

// Reads a layout from JSON text; problems go to `errors` with the field's
// path, and the field keeps its default.
WorldLayout ParseWorldLayout(const std::string& json, const std::string& name, std::vector<std::string>& errors);
// Reads content/worlds/<file>; logs every problem.
WorldLayout LoadWorldLayout(const std::string& file);

}  // namespace game
