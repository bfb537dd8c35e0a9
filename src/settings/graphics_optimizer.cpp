/*
 * Start and SetResolutionScale both lead to ResolutionScalerBySlider, which releases the
 * renderer's images and then stores the new scale in QualitySettings::renderScale. The pixel size
 * from ScaledSize is used there for the log line only. The remaining setters forward to
 * GraphicsQuality and keep nothing here.
 */
#include "settings/graphics_optimizer.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "playerdata/constants.h"
#include "settings/graphics_quality.h"

namespace game {

void GraphicsOptimizer::Start() {
  const float stored = eng::PrefsStore::GetFloat(keys::GraphicsResolution, 70);
  ResolutionScalerBySlider(static_cast<int>(stored), targetCamera.get());
}

void GraphicsOptimizer::SetResolutionScale(float value) {
  ResolutionScalerBySlider(static_cast<int>(value), targetCamera.get());
}

void GraphicsOptimizer::ScaledSize(int sw, int sh, int sliderValue, int& width, int& height) {
  // On a 1920 x 1080 screen a slider value of 70 gives a width of 1344 and a height of 1344 * 1080
  // / 1920 = 756.
  const long percent = std::clamp(sliderValue, 25, 100);
  width = static_cast<int>(sw * percent / 100);
  // The height follows from the already rounded width, not from the percentage, and a screen
  // without width gives 0 instead of a division by zero.
  height = sw > 0 ? static_cast<int>(static_cast<long>(width) * sh / sw) : 0;
}

bool GraphicsOptimizer::ResolutionScalerBySlider(int sliderValue, eng::Camera* /*cam*/, eng::RenderTexture* /*rt*/) {
  const int sw = eng::Screen::width(), sh = eng::Screen::height();
  // This check comes before the release below, so a refused call leaves the current images and
  // scale in place.
  if (sw <= 0 || sh <= 0) {
    eng::Log::Error("Resolution: the screen has no size yet; the scale stays as it is");
    return false;
  }
  // The old image goes first; the renderer makes the new one at the next frame.
  if (eng::RenderSystem* renderer = eng::RenderSystem::Current()) renderer->ReleaseScreenImages();
  int width = 0, height = 0;
  ScaledSize(sw, sh, sliderValue, width, height);
  eng::Log::Info("new Resolution " + std::to_string(width) + " x " + std::to_string(height));
  // ScaledSize clamps only its own copy of the value, so the clamp is repeated here: a slider
  // value of 10 stores 0.25.
  eng::QualitySettings::renderScale = static_cast<float>(std::clamp(sliderValue, 25, 100)) / 100.f;
  return true;
}

void GraphicsOptimizer::SetShaderQuality(int value) { GraphicsQuality::SetShaderQuality(value); }
void GraphicsOptimizer::SetTextureQuality(int value) { GraphicsQuality::SetTextureQuality(value); }
void GraphicsOptimizer::SetShadowsMode(int value) { GraphicsQuality::SetShadowsMode(value); }
void GraphicsOptimizer::FpsTarget(int value) { GraphicsQuality::FpsTarget(value); }

}  // namespace game
