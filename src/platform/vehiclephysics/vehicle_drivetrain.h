#pragma once
// How engine and brake torque reach the four wheels: the normal split per
// drive layout, and the one-side drive used for tight turns (drive one
// side, brake the other). Pure functions over a wheel's corner, so the
// tables can be read and tested on their own.

namespace eng {

enum class WheelType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

enum class WheelCorner { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

inline bool IsFront(WheelCorner c) { return c == WheelCorner::FrontLeft || c == WheelCorner::FrontRight; }
inline bool IsLeft(WheelCorner c) { return c == WheelCorner::FrontLeft || c == WheelCorner::RearLeft; }

// Share of the engine's wheel torque this corner gets in normal drive:
// half of its axle's share (an open differential), the axle shares being
// front / rear / both / (100 - bias) and bias percent.
float NormalDriveShare(WheelType type, WheelCorner corner, float biasedRearPercent);

// One-side drive: which corners get the full engine torque and which the
// full brake torque while the left (or, mirrored, right) side drives.
struct OneSideDrive {
  bool driven = false;
  bool braked = false;
};
OneSideDrive LeftOnlyDrive(WheelType type, WheelCorner corner);
OneSideDrive RightOnlyDrive(WheelType type, WheelCorner corner);

}  // namespace eng
