/*
 * Turns a drive layout and a wheel corner into torque shares or one-side drive flags. Nothing is
 * stored between calls, and the right-side answer is derived from the left-side one, so only one
 * table needs upkeep.
 */
#include "platform/vehiclephysics/vehicle_drivetrain.h"

#include <algorithm>

namespace eng {

float NormalDriveShare(WheelType type, WheelCorner corner, float biasedRearPercent) {
  bool front = IsFront(corner);
  switch (type) {
    case WheelType::FWD:
      return front ? 0.5f : 0.f;
    case WheelType::RWD:
      return front ? 0.f : 0.5f;
    case WheelType::AWD:
      return 0.25f;
    case WheelType::BIASED: {
      float rear = std::clamp(biasedRearPercent, 0.f, 100.f) / 100.f;
      // A bias of 60 gives each rear wheel 0.3 and each front wheel 0.2, so the four shares still
      // add up to 1.
      return 0.5f * (front ? 1.f - rear : rear);
    }
  }
  return 0.f;
}

OneSideDrive LeftOnlyDrive(WheelType type, WheelCorner corner) {
  OneSideDrive d;
  // The right side is always held by its brakes.
  d.braked = corner == WheelCorner::FrontRight || corner == WheelCorner::RearRight;
  switch (type) {
    case WheelType::FWD:
      d.driven = corner == WheelCorner::FrontLeft;
      break;
    case WheelType::RWD:
      d.driven = corner == WheelCorner::RearLeft;
      break;
    case WheelType::AWD:
      d.driven = corner == WheelCorner::FrontLeft || corner == WheelCorner::RearLeft;
      break;
    case WheelType::BIASED:
      d.driven = false;
      break;  // a biased split has no one-side drive
  }
  return d;
}

OneSideDrive RightOnlyDrive(WheelType type, WheelCorner corner) {
  static constexpr WheelCorner kMirror[] = {WheelCorner::FrontRight, WheelCorner::FrontLeft, WheelCorner::RearRight,
                                            WheelCorner::RearLeft};
  // The mirror table is indexed by the corner's enum value, so it must keep the order of
  // WheelCorner. Asking about RearRight looks up RearLeft, which RWD drives.
  return LeftOnlyDrive(type, kMirror[static_cast<int>(corner)]);
}

}  // namespace eng
