#pragma once
// Turns its object from the touch joystick's virtual axes "Horizontal" and
// "Vertical": yaw from the horizontal axis, a clamped pitch from the
// vertical one, or either alone. The change is per frame (a held stick
// turns the object at a steady rate per frame, not per second).

#include "platform/core/component.h"

namespace game {

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class RotateObject final : public eng::Component {
 public:
  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 15.f;  // degrees per frame at full stick
  float sensitivityY = 15.f;
  float minimumX = -360.f, maximumX = 360.f;  // kept for the scenes; yaw is not clamped
  float minimumY = -60.f, maximumY = 60.f;    // pitch clamp, degrees
  float rotationY = 0;                        // current pitch, degrees

  void Update() override;
};

}  // namespace game
