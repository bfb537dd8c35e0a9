#pragma once
// One weather preset of the driving scene: the sun's colour and strength,
// the ambient light, the fog, the sky material and the colour of the water.
// The presets are content (content/weather/presets.json) and their order is
// the order of the garage's weather cards.
//
// The first six fields are what every preset changes. The rest carry what a
// time of day needs beyond them (a low evening sun, a night sky with the
// lamps on, a short haze); the weather manager applies them too.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {
class Material;
}

namespace game {

struct WeatherProfile {
  eng::vec4 directionalLightColor{1, 1, 1, 1};
  float directionalLightIntensity = 1;
  float ambientIntensity = 1;
  eng::vec4 fogColor{1, 1, 1, 1};
  eng::vec4 waterColor{0, 0, 1, 1};  // the water material's "_Diffuse"
  std::shared_ptr<eng::Material> skyboxMaterial;

  // ---- Time of day ---------------------------------------------------------
  std::string name;                // shown on the garage's weather card
  std::string key;                 // its localisation key
  eng::vec3 sunEuler{45, -35, 0};  // degrees: pitch above the horizon, heading
  float shadowStrength = 0.8f;     // 0..1
  eng::vec4 ambientSkyColor{0.52f, 0.64f, 0.82f, 1};
  eng::vec4 ambientEquatorColor{0.52f, 0.54f, 0.52f, 1};
  eng::vec4 ambientGroundColor{0.30f, 0.28f, 0.22f, 1};
  float fogStartDistance = 120;  // metres
  float fogEndDistance = 900;    // metres
  bool headlights = false;       // the tractor's lamps are switched on
};

// Reads the presets from JSON text ({"presets": [...]}); colours are
// [r, g, b] or [r, g, b, a] display values. Problems are written to
// `errors` ("presets[2].fogColor: ...") and the preset keeps its defaults
// for the bad field.
std::vector<WeatherProfile> ParseWeatherProfiles(const std::string& json, std::vector<std::string>& errors);
// The shipped presets (content/weather/presets.json), read once.
const std::vector<WeatherProfile>& ShippedWeatherProfiles();

}  // namespace game
