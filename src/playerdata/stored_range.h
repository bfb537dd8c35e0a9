#pragma once
// The valid range of a stored factor that drives a size or a level. A value
// outside it (written by an older build or edited by hand; an infinite tyre
// size once blanked the garage) is clamped on reading, with a log line.

#include <string>

namespace game {

struct StoredRange {
  float min;
  float max;
  // The stored float, clamped; `defaultValue` as it is when nothing is stored.
  float Read(const std::string& key, float defaultValue) const;
};

// The tyre sliders' ranges (every tractor's factory sizes lie inside).
inline constexpr StoredRange kTireSizeRange{0.3f, 0.9f};
inline constexpr StoredRange kTireWidthRange{0.7f, 1.5f};
inline constexpr StoredRange kSuspensionRange{0.f, 1.f};
inline constexpr StoredRange kCamberRange{-45.f, 45.f};            // degrees
inline constexpr StoredRange kSteeringUiScaleRange{50.f, 1000.f};  // UI units
inline constexpr StoredRange kVolumeRange{0.f, 1.f};

}  // namespace game
