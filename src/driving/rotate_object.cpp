/*
 * Scales the two virtual axes by their sensitivities each frame and turns the object's local
 * rotation in the way `axes` selects.
 */
#include "driving/rotate_object.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/virtual_axes.h"

namespace game {

void RotateObject::Update() {
  float h = eng::VirtualAxes::GetAxis(eng::VirtualAxes::kHorizontal);
  float v = eng::VirtualAxes::GetAxis(eng::VirtualAxes::kVertical);
  eng::Transform* t = transform();
  switch (axes) {
    case RotationAxes::MouseXAndY: {
      float yaw = t->localEulerAngles().y + h * sensitivityX;
      // Pitch is accumulated in rotationY because an angle read back may come as 350 instead of
      // -10 and defeat the clamp. From 50, a step of 15 stops at 60.
      rotationY = std::clamp(rotationY + v * sensitivityY, minimumY, maximumY);
      t->SetLocalEulerAngles({-rotationY, yaw, 0.f});
      break;
    }
    case RotationAxes::MouseX:
      // Multiplying onto the current rotation keeps an existing tilt, unlike the other modes,
      // which set roll to 0.
      t->SetLocalRotation(t->localRotation() * eng::AngleAxis(h * sensitivityX, eng::kUp));
      break;
    case RotationAxes::MouseY:
      rotationY = std::clamp(rotationY + v * sensitivityY, minimumY, maximumY);
      t->SetLocalEulerAngles({-rotationY, t->localEulerAngles().y, 0.f});
      break;
  }
}

}  // namespace game
