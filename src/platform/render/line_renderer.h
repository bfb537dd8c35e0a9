#pragma once
// A line through world points, drawn as a camera-facing ribbon (width in
// metres, tapering from startWidth to endWidth, colour from startColor to
// endColor). The route guide uses it; with 0 or 1 points nothing is drawn.
//
//   auto* line = obj->AddComponent<eng::LineRenderer>();
//   line->SetPositionCount(3); line->SetPosition(0, a); ...
//   line->startWidth = line->endWidth = 0.5f;

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Material;

class LineRenderer final : public Component {
 public:
  float startWidth = 0.1f, endWidth = 0.1f;  // metres
  float widthMultiplier = 1;
  vec4 startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
  bool useWorldSpace = true;  // else points are in this object's local space
  bool loop = false;
  float textureTiling = 1;  // UV u repeats per metre along the line
  // Null: an unlit, alpha-blended default.
  std::shared_ptr<Material> material;

  int positionCount() const { return static_cast<int>(points_.size()); }
  void SetPositionCount(int n);
  void SetPosition(int index, vec3 p);
  vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<vec3>& points) { points_ = points; }
  const std::vector<vec3>& positions() const { return points_; }

  static const std::vector<LineRenderer*>& all();
  void OnEnable() override;
  void OnDisable() override;
  ~LineRenderer() override;

 private:
  std::vector<vec3> points_;
};

}  // namespace eng
