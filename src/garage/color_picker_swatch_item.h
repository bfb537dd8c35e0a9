#pragma once
// One paint preset of the swatch row: a name, a colour and a finish. The
// presets are content ("garage/paint_swatches.json" in the content folder):
//
//   {"swatches": [{"colorName": "CHROME", "color": [0.86, 0.88, 0.9, 1],
//                  "metalic": 1, "smoothness": 0.95}, ...]}
//
// Colours are display values 0..1 (alpha may be left out); metalness and
// smoothness are 0..1.

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace game {

struct ColorPickerSwatchItem {
  std::string colorName;
  eng::vec4 color{1.f};
  float metalic = 0.f;
  float smoothness = 0.5f;
};

// Reads a preset file. A missing file, bad JSON or a bad entry is logged
// with the file and the entry and leaves that entry out (out-of-range
// numbers are clamped), so the paint screen still opens with what is good.
std::vector<ColorPickerSwatchItem> LoadSwatchPresets(const std::string& path);
// The same from a text (tests, the content check); `what` names it in log lines.
std::vector<ColorPickerSwatchItem> ParseSwatchPresets(const std::string& text, const std::string& what);
// The shipped presets, from the content folder.
std::string SwatchPresetsPath();

}  // namespace game
