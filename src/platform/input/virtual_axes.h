#pragma once
// Named analogue axes (-1..1) that on-screen controls publish and game code
// reads once per frame, like a hardware stick: the touch joystick writes
// "Horizontal" and "Vertical" while a finger holds it and 0 when it is let
// go. An axis nobody wrote reads 0. Input::Reset clears them too.
//
//   float h = eng::VirtualAxes::GetAxis(eng::VirtualAxes::kHorizontal);

#include <string_view>

namespace eng {

class VirtualAxes {
 public:
  static constexpr std::string_view kHorizontal = "Horizontal";
  static constexpr std::string_view kVertical = "Vertical";

  static float GetAxis(std::string_view name);
  // Clamped to -1..1; a non-finite value is taken as 0 (a stick at rest).
  static void SetAxis(std::string_view name, float value);
  static void Reset();
};

}  // namespace eng
