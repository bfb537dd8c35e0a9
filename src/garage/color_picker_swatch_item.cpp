/*
 * Turns the JSON text of the paint presets into a list of swatches in document order.
 * LoadSwatchPresets reads the whole file and passes its text on to ParseSwatchPresets, with the
 * path as the name for log lines. A document of the wrong shape gives an empty list, while a
 * faulty entry costs only itself.
 */
#include "garage/color_picker_swatch_item.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace game {

namespace {

// Returns false only for a value that is not a number, which makes the caller drop the whole
// entry. A number out of range is kept at the nearer end: 1.4 is stored as 1.
bool ReadUnit(const nlohmann::json& j, const char* key, float& out, const std::string& where) {
  if (!j.contains(key)) return true;  // keeps the default
  if (!j[key].is_number()) {
    eng::Log::Error(where + ": \"" + key + "\" must be a number 0..1");
    return false;
  }
  out = std::clamp(j[key].get<float>(), 0.f, 1.f);
  return true;
}

}  // namespace

std::vector<ColorPickerSwatchItem> ParseSwatchPresets(const std::string& text, const std::string& what) {
  std::vector<ColorPickerSwatchItem> out;
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // the next test catches.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("swatches") || !doc["swatches"].is_array()) {
    eng::Log::Error(what + ": expected {\"swatches\": [...]}; the paint screen has no presets");
    return out;
  }
  int index = 0;
  for (const auto& entry : doc["swatches"]) {
    // The index also counts entries that are left out, so the logged number is the zero-based
    // place in the array.
    const std::string where = what + " swatch " + std::to_string(index++);
    if (!entry.is_object() || !entry.contains("colorName") || !entry["colorName"].is_string()) {
      eng::Log::Error(where + ": needs a \"colorName\" text; left out");
      continue;
    }
    ColorPickerSwatchItem item;
    item.colorName = entry["colorName"].get<std::string>();
    // A missing colour becomes a null value here and fails the array test below.
    const auto& c = entry.contains("color") ? entry["color"] : nlohmann::json();
    if (!c.is_array() || c.size() < 3 || c.size() > 4 ||
        !std::all_of(c.begin(), c.end(), [](const nlohmann::json& n) { return n.is_number(); })) {
      eng::Log::Error(where + " (" + item.colorName + "): \"color\" must be 3 or 4 numbers 0..1; left out");
      continue;
    }
    // Three numbers leave alpha at its default of 1.
    for (size_t i = 0; i < c.size(); ++i) item.color[static_cast<int>(i)] = std::clamp(c[i].get<float>(), 0.f, 1.f);
    if (!ReadUnit(entry, "metalic", item.metalic, where) || !ReadUnit(entry, "smoothness", item.smoothness, where))
      continue;
    out.push_back(item);
  }
  return out;
}

std::vector<ColorPickerSwatchItem> LoadSwatchPresets(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    eng::Log::Error("could not read the paint presets " + path + "; the paint screen has no presets");
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseSwatchPresets(ss.str(), path);
}

std::string SwatchPresetsPath() { return eng::Paths::Join(eng::Paths::contentPath(), "garage/paint_swatches.json"); }

}  // namespace game
