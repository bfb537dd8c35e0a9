#pragma once
// Draws the 3D scene at the player's resolution scale and passes the other
// graphics options on to the engine. The scaled image itself is the
// renderer's: screen cameras draw into one image of
// QualitySettings::renderScale times the screen, stretched to the window
// under the full-resolution UI. This component picks that size and drops the
// old image before the renderer makes the new one, so two full-size images
// never live side by side on a phone's memory.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class Camera;
class RenderTexture;
}  // namespace eng

namespace game {

class GraphicsOptimizer final : public eng::Component {
 public:
  eng::Ref<eng::Camera> targetCamera;  // the camera whose image is scaled

  // Applies the stored "Graphics_Resolution" (70 when never stored); the
  // other options are applied by the settings screen and at start-up.
  void Start() override;

  // The slider's value, whole percent (toward zero).
  void SetResolutionScale(float value);
  // Sizes the screen cameras' image to sliderValue percent of the screen's
  // width, keeping its aspect ratio, and logs "new Resolution W x H". `rt`
  // is unused: the renderer owns the image. Returns false (changing nothing)
  // when the screen has no size yet.
  static bool ResolutionScalerBySlider(int sliderValue, eng::Camera* cam, eng::RenderTexture* rt = nullptr);
  // The image size a scale gives on a screen, in whole pixels. A scale
  // outside 25..100 is clamped into it first: 0 would make an empty image
  // and the renderer cannot go below a quarter anyway.
  static void ScaledSize(int screenWidth, int screenHeight, int sliderValue, int& width, int& height);

  static void SetShaderQuality(int value);
  static void SetTextureQuality(int value);
  static void SetShadowsMode(int value);
  static void FpsTarget(int value);
};

}  // namespace game
