/*
 * Puts one preset from the profiles list on display by copying its values into the sun light, the
 * global render settings, the water material and the camera. Start picks the index and hands it to
 * ChangeWeather, which records it in selectedIndex; current() reads the preset back from there.
 */
#include "settings/weather_manager.h"

#include "gameflow/global_manager.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace game {

eng::Ref<WeatherManager> WeatherManager::cache_;

WeatherManager* WeatherManager::Instance() { return eng::CachedInstance(cache_); }

void WeatherManager::Start() {
  if (GlobalManager* run = GlobalManager::Instance()) currentIndex = run->weatherIndex;
  ChangeWeather(currentIndex);
}

// The pointer refers into profiles, so changing that list can leave it dangling.
const WeatherProfile* WeatherManager::current() const {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(profiles.size())) return nullptr;
  return &profiles[selectedIndex];
}

void WeatherManager::ChangeWeather(int index) {
  if (profiles.empty()) {
    eng::Log::Error("Changing Weather: the scene has no weather presets");
    return;
  }
  // A stale run state or a shorter preset list must not read past the
  // list: the first preset stands in. (Tested before the "already shown"
  // check, so -1 cannot pass for "nothing applied yet".)
  if (index < 0 || index >= static_cast<int>(profiles.size())) {
    eng::Log::Error("Changing Weather: preset " + std::to_string(index) + " does not exist (" +
                    std::to_string(profiles.size()) + " presets); showing preset 0");
    index = 0;
  }
  // Showing the same preset twice does nothing, so edits made to the displayed profile do not
  // reach the scene through a repeated call.
  if (index == selectedIndex) return;
  eng::Log::Info("Changing Weather");
  selectedIndex = index;
  const WeatherProfile& p = profiles[index];
  if (mainLight) {
    mainLight->color = p.directionalLightColor;
    mainLight->intensity = p.directionalLightIntensity;
    mainLight->shadowStrength = p.shadowStrength;
    mainLight->transform()->SetEulerAngles(p.sunEuler);
  }
  // These settings belong to the scene as a whole, so they are written even when the light, water
  // or camera is unset.
  eng::RenderSettings::ambientIntensity = p.ambientIntensity;
  eng::RenderSettings::ambientSkyColor = p.ambientSkyColor;
  eng::RenderSettings::ambientEquatorColor = p.ambientEquatorColor;
  eng::RenderSettings::ambientGroundColor = p.ambientGroundColor;
  eng::RenderSettings::fogColor = p.fogColor;
  eng::RenderSettings::fogStartDistance = p.fogStartDistance;
  eng::RenderSettings::fogEndDistance = p.fogEndDistance;
  eng::RenderSettings::skybox = p.skyboxMaterial;
  if (waterMaterial) waterMaterial->SetColor("_Diffuse", p.waterColor);
  // Tied to the fog so both move together: a fog end of 900 puts the far plane at 950, leaving a
  // margin of 50.
  if (mainCamera) mainCamera->farClipPlane = p.fogEndDistance + 50.f;
}

}  // namespace game
