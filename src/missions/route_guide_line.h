#pragma once
// The route drawn on the ground: a flat ribbon of arrows that lies on the
// road between the route points, a hand's breadth above it, so the player
// follows it from the chase camera in any weather. The guide line of the
// LevelManager (a line renderer through the route points) is what the
// overhead map draws; this is its twin for the driver's eye.
//
// The ribbon is resampled every `step` metres and each sample is dropped
// onto whatever static surface is below it (road, bridge, terrain), so it
// follows bumps and bridges instead of cutting through hills.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

namespace game {

class RouteGuideLine final : public eng::Component {
 public:
  float width = 1.6f;       // metres
  float lift = 0.08f;       // metres above the ground
  float step = 1.5f;        // metres between samples
  float tileLength = 2.5f;  // metres per arrow of the texture
  std::shared_ptr<eng::Material> material;

  // Builds (or clears, with fewer than two points) the ribbon.
  void SetRoute(const std::vector<eng::vec3>& points);
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  const std::vector<eng::vec3>& samples() const { return samples_; }

  // The ground height under `p` from static colliders; none when nothing is
  // below (a route off the world).
  using GroundProbe = std::function<std::optional<float>(eng::vec3)>;
  static std::optional<float> ProbeGround(eng::vec3 p);
  // Points every `step` metres along the polyline, dropped to the ground
  // (a point with no ground below keeps its own height).
  static std::vector<eng::vec3> Drape(const std::vector<eng::vec3>& points, float step, const GroundProbe& probe);
  static std::shared_ptr<eng::Mesh> RibbonMesh(const std::vector<eng::vec3>& samples, float width, float lift,
                                               float tileLength);

 private:
  std::vector<eng::vec3> samples_;
};

}  // namespace game
