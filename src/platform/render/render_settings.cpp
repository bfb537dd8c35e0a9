/*
 * Holds the scene's lighting and the process-wide quality values as static fields, with the
 * functions that restore and interpret them. The initial values are repeated in the two reset
 * functions, so a changed default has to be changed in both places. A callback registered during
 * static initialisation runs both resets and restores the texture settings too.
 */
#include "platform/render/render_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/process_state.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace eng {

Ref<Light> RenderSettings::sun;
vec4 RenderSettings::ambientSkyColor{0.55f, 0.65f, 0.80f, 1};
vec4 RenderSettings::ambientEquatorColor{0.45f, 0.47f, 0.50f, 1};
vec4 RenderSettings::ambientGroundColor{0.30f, 0.27f, 0.24f, 1};
float RenderSettings::ambientIntensity = 1;
bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Linear;
vec4 RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1};
float RenderSettings::fogStartDistance = 0, RenderSettings::fogEndDistance = 300;
float RenderSettings::fogDensity = 0.01f;
std::shared_ptr<Material> RenderSettings::skybox;

void RenderSettings::ResetForScene() {
  sun.reset();
  ambientSkyColor = {0.55f, 0.65f, 0.80f, 1};
  ambientEquatorColor = {0.45f, 0.47f, 0.50f, 1};
  ambientGroundColor = {0.30f, 0.27f, 0.24f, 1};
  ambientIntensity = 1;
  fog = false;
  fogMode = FogMode::Linear;
  fogColor = {0.5f, 0.5f, 0.5f, 1};
  fogStartDistance = 0;
  fogEndDistance = 300;
  fogDensity = 0.01f;
  skybox = nullptr;
}

Light* RenderSettings::ActiveSun() {
  if (Light* s = sun.get(); s && s->isActiveAndEnabled()) return s;
  // A sun that is unset, or set but disabled, falls through to the first directional light in the
  // list.
  for (Light* l : Light::all())
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

ShadowQuality QualitySettings::shadows = ShadowQuality::All;
ShadowResolution QualitySettings::shadowResolution = ShadowResolution::Medium;
float QualitySettings::shadowDistance = 40;
int QualitySettings::targetFrameRate = 60;
int QualitySettings::vSyncCount = 1;
float QualitySettings::renderScale = 0.7f;

void QualitySettings::ResetToDefaults() {
  shadows = ShadowQuality::All;
  shadowResolution = ShadowResolution::Medium;
  shadowDistance = 40;
  targetFrameRate = 60;
  vSyncCount = 1;
  renderScale = 0.7f;
}

namespace {
// The constant exists for the registration its initialiser performs; its value isn't used here.
[[maybe_unused]] const bool kResetRegistered = ProcessState::AddReset("render, quality and texture settings", [] {
  RenderSettings::ResetForScene();
  QualitySettings::ResetToDefaults();
  TextureSettings::globalMipmapLimit = 0;
  TextureSettings::anisotropic = false;
});
}  // namespace

int QualitySettings::globalTextureMipmapLimit() { return TextureSettings::globalMipmapLimit; }
void QualitySettings::SetGlobalTextureMipmapLimit(int limit) {
  TextureSettings::globalMipmapLimit = limit < 0 ? 0 : limit;
}

void QualitySettings::ScaledSize(int sw, int sh, float scale, int& w, int& h) {
  scale = std::clamp(scale, 0.25f, 1.f);
  // The small addition keeps a product just under a whole number from losing a pixel: 1679.9995
  // becomes 1680.
  w = std::max(1, static_cast<int>(std::floor(static_cast<float>(sw) * scale + 1e-3f)));
  // Derived from the rounded width, multiplying before dividing so the ratio survives integer
  // arithmetic: 1000 x 500 at 0.5 gives 500 * 500 / 1000 = 250. A screen width of 0 is divided as
  // 1.
  h = std::max(1, static_cast<int>(static_cast<long>(w) * sh / std::max(1, sw)));
}

int QualitySettings::ShadowMapSize() {
  switch (shadowResolution) {
    case ShadowResolution::Low:
      return 512;
    case ShadowResolution::Medium:
      return 1024;
    case ShadowResolution::High:
      return 2048;
    case ShadowResolution::VeryHigh:
      return 4096;
  }
  // Reached only by a value outside the enum, which gets the Medium size.
  return 1024;
}

}  // namespace eng
