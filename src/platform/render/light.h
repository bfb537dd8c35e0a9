#pragma once
// Lights: the sun (directional: only its rotation matters, it shines along
// its forward axis), point lights (range) and spot lights (range and cone
// angle). Intensity may be animated every frame. The first enabled
// directional light is the sun unless RenderSettings::sun names another; only
// the sun casts shadows (see QualitySettings for the shadow map).
//
//   auto* sun = obj->AddComponent<eng::Light>();
//   sun->type = eng::LightType::Directional; sun->shadows = eng::LightShadows::Soft;
//   obj->transform()->SetEulerAngles({50, -30, 0});
//
// Up to kMaxLights point and spot lights are shaded per frame, the nearest
// and brightest to the camera first.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Flare;

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
 public:
  static constexpr int kMaxLights = 8;

  LightType type = LightType::Point;
  vec4 color{1, 1, 1, 1};  // display colour
  float intensity = 1;
  float range = 10;      // metres (point, spot)
  float spotAngle = 30;  // degrees, full cone (spot)
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;  // 0..1
  float shadowBias = 0.05f;
  // The light's own lens flare (a LensFlare component on the object takes precedence).
  std::shared_ptr<Flare> flare;

  static const std::vector<Light*>& all();  // enabled lights, creation order

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;
};

}  // namespace eng
