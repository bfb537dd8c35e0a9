#pragma once
// A paint job and its stored form, the colour string: six numbers joined by
// commas without spaces, in the order red, green, blue, alpha, metallic,
// smoothness; each in general notation with up to 7 significant digits and a
// point as decimal separator whatever the process locale.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace game {

struct ColorProfile {
  eng::vec4 color{1.f, 1.f, 1.f, 1.f};
  float metalic = 0.f;
  float roughness = 0.5f;  // applied as the material's smoothness

  bool operator==(const ColorProfile&) const = default;
};

std::string ColorToString(const ColorProfile& profile);
// Parses a colour string; nullopt when it has fewer than six pieces or one
// of the first six is not a number. Pieces after the sixth are ignored.
std::optional<ColorProfile> ParseColorString(std::string_view text);
// The stored paint, or `fallback` (parsed the same way) when the stored string
// is malformed; a malformed fallback gives a plain white profile.
ColorProfile ColorFromString(std::string_view text, std::string_view fallback);

}  // namespace game
