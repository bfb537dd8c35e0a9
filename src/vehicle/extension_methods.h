#pragma once
// Small numeric helpers shared by the game code.

namespace game {

struct ExtensionMethods {
  // Maps `value` from the range from1..to1 onto from2..to2, linearly and
  // without clamping (values outside the first range land outside the second).
  static constexpr float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
  }
};

}  // namespace game
