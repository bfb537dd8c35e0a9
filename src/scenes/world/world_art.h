#pragma once
// The look of the driving world: its procedural textures (asphalt, dirt
// track, crops, ploughed earth, meadow) and materials, and the basic shapes
// props are composed from. Every material is shared by all users, so a
// weather change or a quality switch reaches all of them at once.

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "world/world_layout.h"

namespace eng {
class Material;
class Mesh;
class Texture;
}  // namespace eng

namespace game {

// Material slots of the world's static batches.
enum WorldMaterialSlot : int { kPropMaterial = 0, kFoliageMaterial = 1, kConcreteMaterial = 2, kSlotCount };

struct WorldMaterials {
  std::shared_ptr<eng::Material> terrain;             // grass, tinted per vertex
  std::shared_ptr<eng::Material> asphalt;             // paved roads
  std::shared_ptr<eng::Material> dirt;                // dirt tracks
  std::shared_ptr<eng::Material> water;               // rivers and ponds ("_Diffuse" follows the weather)
  std::vector<std::shared_ptr<eng::Material>> crops;  // by CropKind
  std::vector<std::shared_ptr<eng::Material>> slots;  // by WorldMaterialSlot
};

WorldMaterials MakeWorldMaterials();

// Shapes shared by every prop (unit sized where it says so, built once).
struct WorldShapes {
  std::shared_ptr<eng::Mesh> box;       // 1 x 1 x 1, centred
  std::shared_ptr<eng::Mesh> gable;     // a gable roof: 1 wide (x), 1 deep (z), 1 high, base at y = 0
  std::shared_ptr<eng::Mesh> cylinder;  // radius 0.5, height 1, centred, 12 sides
  std::shared_ptr<eng::Mesh> post;      // radius 0.5, height 1, 6 sides, uncapped bottom
  std::shared_ptr<eng::Mesh> cone;      // radius 0.5, height 1, base at y = -0.5
  std::shared_ptr<eng::Mesh> spire;     // a four-sided spire, 1 x 1 x 1, base at y = 0
  std::shared_ptr<eng::Mesh> dome;      // a sphere of radius 0.5, centred (sunk half into the ground: a dome)
  static const WorldShapes& Get();
};

}  // namespace game
