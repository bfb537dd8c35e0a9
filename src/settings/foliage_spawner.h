#pragma once
// A level-building aid: plants a square grid of copies of a plant template
// as children of its object. Setting `spawn` plants floor(sqrt(count)) rows
// of as many copies, `distanceBetweenObj` apart from the `offset` corner,
// each turned by a random angle about Y; setting `clearAll` removes every
// child again. The driving scene's world builder sets the triggers while it
// builds, so the planting is done before the first frame.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Template;
}

namespace game {

enum class GroundType { Terrain = 0, Mesh = 1 };

class FoliageSpawner final : public eng::Component {
 public:
  GroundType groundType = GroundType::Terrain;  // for the level author; the planting ignores it
  std::shared_ptr<eng::Template> plantObject;
  eng::vec3 offset{0.f};  // world position of the first copy
  int count = 0;          // copies wanted; the grid takes its square root's whole part per side
  bool spawn = false;
  float distanceBetweenObj = 1;  // metres between rows and columns
  int rowSpawnCount = 0;         // computed: copies per row
  bool clearAll = false;

  void Update() override;
};

}  // namespace game
