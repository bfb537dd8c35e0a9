#pragma once
// Keeps the driving world cheap to draw from wherever the camera is: small
// plants farther away than they can be made out are not drawn (bushes
// beyond 150 m cover a pixel or two), and only the ground tiles the sun's
// shadows can reach look their shadows up. Checked every few frames by
// grid cell, so thousands of plants cost a few dozen distance tests.

#include <map>
#include <tuple>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class MeshRenderer;
}

namespace game {

class WorldDetail final : public eng::Component {
 public:
  static constexpr float kCell = 64.f;  // metres per grid cell
  int framesBetweenChecks = 8;

  // A renderer drawn only within `maxDistance` metres of the camera.
  void AddDistanceLimited(eng::MeshRenderer* renderer, float maxDistance);
  // A ground renderer that receives shadows only within the shadow distance.
  void AddShadowReceiver(eng::MeshRenderer* renderer);

  void LateUpdate() override;
  // Applies the camera's position now (the builder calls it once, so the
  // first frame is already right).
  void Refresh(eng::vec3 camera);
  int hiddenCount() const { return hidden_; }

 private:
  struct Cell {
    eng::vec3 centre;
    float maxDistance;
    bool shown = true;
    std::vector<eng::Ref<eng::MeshRenderer>> renderers;
  };
  std::vector<Cell> cells_;
  std::map<std::tuple<int, int, int>, size_t> index_;  // (cell x, cell z, distance) -> cells_
  std::vector<eng::Ref<eng::MeshRenderer>> receivers_;
  int frame_ = 0, hidden_ = 0;
};

}  // namespace game
