/*
 * The setters first turn away values they cannot use and then write process-wide engine state, so
 * a bad number leaves the previous setting in force. ApplyStored sends the saved preferences
 * through these same setters, which gives stored and newly chosen values one path.
 */
#include "settings/graphics_quality.h"

#include <cmath>

#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "playerdata/constants.h"

namespace game {

void GraphicsQuality::SetShaderQuality(int value) {
  if (value < 0 || value > 3) return;
  const char* keywords[] = {"_SHADE_MID", "_SHADE_HIGH", "_SHADE_VHIGH"};
  // All three keywords are visited so that at most one stays on: value 2 enables "_SHADE_HIGH" and
  // disables the other two, and value 0 disables all three.
  for (int k = 0; k < 3; ++k) {
    if (k + 1 == value)
      eng::Shader::EnableKeyword(keywords[k]);
    else
      eng::Shader::DisableKeyword(keywords[k]);
  }
}

void GraphicsQuality::SetTextureQuality(int value) {
  if (value < 0 || value > 2) return;
  // The limit counts dropped mip levels, so it runs opposite to the quality: 2 gives 0.
  eng::QualitySettings::SetGlobalTextureMipmapLimit(2 - value);
}

void GraphicsQuality::SetShadowsMode(int value) {
  using eng::QualitySettings;
  using eng::ShadowQuality;
  using eng::ShadowResolution;
  struct Mode {
    ShadowQuality shadows;
    ShadowResolution resolution;
    float distance;  // metres
  };
  // The stored option value is the row index, so reordering the rows would change what saved
  // choices mean.
  static constexpr Mode kModes[] = {{ShadowQuality::Disable, ShadowResolution::Low, 10},
                                    {ShadowQuality::HardOnly, ShadowResolution::Low, 15},
                                    {ShadowQuality::All, ShadowResolution::Medium, 20}};
  if (value < 0 || value > 2) return;
  QualitySettings::shadows = kModes[value].shadows;
  QualitySettings::shadowResolution = kModes[value].resolution;
  QualitySettings::shadowDistance = kModes[value].distance;
}

void GraphicsQuality::FpsTarget(int value) {
  // The index is what gets stored, so the order of these entries matters as well.
  static constexpr int kTargets[] = {30, 40, 60, 300};
  if (value < 0 || value > 3) return;
  eng::QualitySettings::targetFrameRate = kTargets[value];
}

void GraphicsQuality::SetResolutionScale(float percent) {
  // Whole percent, as the slider stores it; the engine clamps to 25..100 %.
  if (!std::isfinite(percent)) return;
  // The fraction is cut, not rounded: 72.9 gives 0.72.
  eng::QualitySettings::renderScale = std::trunc(percent) / 100.f;
}

void GraphicsQuality::ApplyStored() {
  using eng::PrefsStore;
  // AutoGraphics and AutoWorldLod read this same key with a default of 0, so a quality never
  // stored counts as low there and as 2 here.
  SetShaderQuality(PrefsStore::GetInt(Constants::graphicsQualityKey, 2));
  // HasKey decides the case of an option never stored, here and below, so the default arguments do
  // not apply to it.
  if (PrefsStore::HasKey(keys::TextureQuality)) SetTextureQuality(PrefsStore::GetInt(keys::TextureQuality, 1));
  if (PrefsStore::HasKey(keys::ShadowQuality)) SetShadowsMode(PrefsStore::GetInt(keys::ShadowQuality, 0));
  if (PrefsStore::HasKey(keys::FpsTarget)) FpsTarget(PrefsStore::GetInt(keys::FpsTarget, 2));
  if (PrefsStore::HasKey(keys::GraphicsResolution))
    SetResolutionScale(PrefsStore::GetFloat(keys::GraphicsResolution, 70));
}

}  // namespace game
