/*
 * Turns the weather JSON into a list of presets and keeps the shipped list for the whole run.
 * ParseWeatherProfiles works on text alone and collects problems in the caller's list, using
 * ReadSky to build each preset's material. ShippedWeatherProfiles adds the file reading, logs
 * those problems and supplies a fallback preset, so its callers never get an empty list.
 */
#include "settings/weather_profile.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/material.h"
#include "world/json_read.h"

namespace game {

namespace {

// A gradient sky of the preset's colours.
std::shared_ptr<eng::Material> ReadSky(jsonread::Reader& r, const nlohmann::json& obj, const std::string& path) {
  // Each preset gets a new material of its own, so colouring one sky leaves the others alone. It
  // is returned even for bad input, and the caller relies on that when it sets the name.
  auto sky = eng::Material::Create("Skybox/Gradient");
  // A null value means the preset has no sky entry, which is allowed and gives the plain gradient;
  // any other non-object is reported.
  if (!obj.is_object()) {
    if (!obj.is_null()) r.Error(path, "expected an object");
    return sky;
  }
  // Only properties present in the JSON are written, with the material's current value as the
  // fallback for a bad one.
  for (const char* prop : {"_SkyColor", "_HorizonColor", "_GroundColor", "_Tint"})
    if (obj.contains(prop)) sky->SetColor(prop, r.Color(obj, prop, path, sky->GetColor(prop)));
  for (const char* prop : {"_Exposure", "_SunSize"})
    if (obj.contains(prop)) sky->SetFloat(prop, r.Number(obj, prop, path, sky->GetFloat(prop)));
  return sky;
}

}  // namespace

std::vector<WeatherProfile> ParseWeatherProfiles(const std::string& json, std::vector<std::string>& errors) {
  nlohmann::json root;
  std::vector<WeatherProfile> out;
  if (!jsonread::ParseText(json, "weather presets", root, errors)) return out;
  jsonread::Reader r(errors);
  const auto& list = r.Array(root, "presets", "");
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& p = list[i];
    const std::string path = "presets[" + std::to_string(i) + "]";
    WeatherProfile w;
    // The fallback name counts from 1, so presets[0] without a name becomes "WEATHER 1".
    w.name = r.Text(p, "name", path, "WEATHER " + std::to_string(i + 1));
    w.key = r.Text(p, "key", path, "");
    // From here each field passes its own current value as the fallback, which keeps the defaults
    // in the struct's declaration alone.
    w.directionalLightColor = r.Color(p, "directionalLightColor", path, w.directionalLightColor);
    w.directionalLightIntensity = r.Number(p, "directionalLightIntensity", path, w.directionalLightIntensity);
    w.ambientIntensity = r.Number(p, "ambientIntensity", path, w.ambientIntensity);
    w.fogColor = r.Color(p, "fogColor", path, w.fogColor);
    w.waterColor = r.Color(p, "waterColor", path, w.waterColor);
    // The key is tested first because indexing a const JSON object with a missing key is
    // undefined; a null stands in for it.
    w.skyboxMaterial = ReadSky(r, p.is_object() && p.contains("sky") ? p["sky"] : nlohmann::json(), path + ".sky");
    w.skyboxMaterial->name = w.name + " sky";
    w.sunEuler = r.Vector3(p, "sunEuler", path, w.sunEuler);
    w.shadowStrength = r.Number(p, "shadowStrength", path, w.shadowStrength);
    w.ambientSkyColor = r.Color(p, "ambientSkyColor", path, w.ambientSkyColor);
    w.ambientEquatorColor = r.Color(p, "ambientEquatorColor", path, w.ambientEquatorColor);
    w.ambientGroundColor = r.Color(p, "ambientGroundColor", path, w.ambientGroundColor);
    w.fogStartDistance = r.Number(p, "fogStartDistance", path, w.fogStartDistance);
    w.fogEndDistance = r.Number(p, "fogEndDistance", path, w.fogEndDistance);
    // Checked after both distances are read, since a default can clash with a given value: a start
    // of 1000 with no end meets the default 900, is reported, and the end becomes 1100.
    if (w.fogEndDistance <= w.fogStartDistance) {
      r.Error(path + ".fogEndDistance", "must be beyond fogStartDistance");
      w.fogEndDistance = w.fogStartDistance + 100;
    }
    w.headlights = r.Flag(p, "headlights", path, w.headlights);
    out.push_back(std::move(w));
  }
  if (out.empty()) errors.push_back("weather presets: the list \"presets\" is empty");
  return out;
}

const std::vector<WeatherProfile>& ShippedWeatherProfiles() {
  // The lambda runs on the first call only, so later changes to the file are not seen; the
  // returned reference stays valid until the program exits.
  static const std::vector<WeatherProfile> presets = [] {
    const std::string path = eng::Paths::Join(eng::Paths::contentPath(), "weather/presets.json");
    nlohmann::json ignored;
    std::vector<std::string> errors;
    std::vector<WeatherProfile> read;
    if (std::ifstream f(path, std::ios::binary); f) {
      std::stringstream ss;
      ss << f.rdbuf();
      read = ParseWeatherProfiles(ss.str(), errors);
    } else {
      errors.push_back(path + ": cannot be read");
    }
    for (const auto& e : errors) eng::Log::Error("weather: " + e);
    // The scene always has one preset to show, even with a broken file.
    if (read.empty()) {
      // A default profile has no sky material, so one is created here.
      read.emplace_back();
      read.back().name = "CLEAR DAY";
      read.back().skyboxMaterial = eng::Material::Create("Skybox/Gradient");
    }
    return read;
  }();
  return presets;
}

}  // namespace game
