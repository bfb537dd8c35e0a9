#pragma once
// Lens flares: glow sprites drawn additively where a light is, scaled by
// brightness and fading when the light is hidden behind geometry or leaves
// the screen. A Flare asset lists sprite elements placed along the line from
// the light through the screen centre (position 0 at the light, 1 at the
// centre, 2 mirrored beyond it).
//
//   auto* f = obj->AddComponent<eng::LensFlare>();
//   f->flare = eng::Flare::Default(); f->brightness = 0.5f; f->color = {1, 0.9f, 0.7f, 1};

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

class Flare {
 public:
  struct Element {
    float position = 0;  // along the light-to-centre axis
    float size = 1;      // fraction of the screen height at brightness 1
    vec4 color{1, 1, 1, 1};
  };
  std::shared_ptr<Texture> texture;  // null: a built-in soft glow
  std::vector<Element> elements;
  // A warm glow with a faint ring and two ghosts.
  static std::shared_ptr<Flare> Default();
};

class LensFlare final : public Component {
 public:
  float brightness = 1;
  vec4 color{1, 1, 1, 1};
  float fadeSpeed = 3;  // per second, visibility change when hidden or revealed
  std::shared_ptr<Flare> flare;

  float visibility() const { return visibility_; }
  // Renderer side: moves visibility towards `visible` (0 or 1) over dt seconds.
  void StepVisibility(bool visible, float dt);

  static const std::vector<LensFlare*>& all();
  void OnEnable() override;
  void OnDisable() override;
  ~LensFlare() override;

 private:
  float visibility_ = 0;
};

}  // namespace eng
