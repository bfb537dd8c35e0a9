#pragma once
// The world's trees and bushes: a few kinds of plant (mango and neem with
// round crowns, tall eucalyptus for roadsides, low bushes), each a
// template of one object with one vertex-coloured mesh on the shared
// foliage material and, for trees, a trunk collider. All copies of a kind
// share the mesh, so the renderer draws a kind in one instanced batch per
// level of detail.

#include <map>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace eng {
class Material;
class Template;
}  // namespace eng

namespace game {

// The layer of every plant: the overhead map leaves them out.
inline constexpr int kWorldPlantLayer = 10;

class PlantSet {
 public:
  explicit PlantSet(std::shared_ptr<eng::Material> foliage);
  // The template of a kind ("mango", "neem", "eucalyptus", "bush"); null and an error line when unknown.
  std::shared_ptr<eng::Template> Get(const std::string& kind) const;
  // Footprint radius of a kind (metres), for keeping them apart from roads and walls.
  float Radius(const std::string& kind) const;
  // How far away a kind is still drawn (metres).
  static float DrawDistance(const std::string& kind) { return kind == "bush" ? 150.f : 800.f; }

 private:
  std::map<std::string, std::shared_ptr<eng::Template>> templates_;
  std::map<std::string, float> radius_;
};

}  // namespace game
