#pragma once
// One placement of the arena's camera root, cycled by the camera button.

#include "platform/core/math.h"

namespace game {

struct CameraModesTochan {
  eng::vec3 pos{0.f};  // local position of the camera root
  eng::vec3 rot{0.f};  // local rotation, Euler angles in degrees
};

}  // namespace game
