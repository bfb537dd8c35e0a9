#pragma once
// The camera's colour grade in one full-screen pass: exposure, saturation,
// the colour ramp (a 1-pixel-high lookup image, see RampGenerator) and a
// vignette. The shader reads "_RampTex" and "_Params" = (exposure,
// saturation, vignette radius, 0).

#include <memory>

#include "settings/image_effect_base.h"

namespace eng {
class Texture;
}

namespace game {

class PostEffectsMobile final : public ImageEffectBase {
 public:
  static constexpr const char* kShaderName = "Hidden/PostEffectsMobile";

  std::shared_ptr<eng::Texture> textureRamp;
  float exposure = 1;
  float saturation = 1;
  float vignetteRadius = 0.35f;

  PostEffectsMobile();  // takes the built-in grade shader
  void OnRenderImage(eng::RenderTexture* source, eng::RenderTexture* destination) override;

  // Registers the grade shader (done on first use; safe to repeat).
  static std::shared_ptr<eng::Shader> GradeShader();
};

}  // namespace game
