#pragma once
// Analytic two-bone inverse kinematics (shoulder-elbow-wrist, hip-knee-
// ankle). The upper and lower bones are turned so the end joint lands on the
// target; when the target is out of reach the limb straightens and points
// at it. The bend plane comes from a hint direction (where the middle joint
// should point), so elbows and knees never flip through the limb.
//
//   SolveTwoBoneIK(upperArm, lowerArm, hand, wheelGrip, 1.f, elbowOut);
//
// Only rotations change; bone lengths are whatever the hierarchy has.

#include "platform/core/math.h"

namespace eng {

class Transform;

// `weight` blends between the current end position (0) and `target` (1).
// `bendHint` is a world direction, roughly perpendicular to the limb, that
// the middle joint bends towards. Answers false when the chain is degenerate
// (zero-length bone or target on the root joint) and nothing was changed.
bool SolveTwoBoneIK(Transform* upper, Transform* lower, Transform* end, vec3 target, float weight, vec3 bendHint);

// The rotation that turns direction `from` onto direction `to` (shortest arc).
quat FromToRotation(vec3 from, vec3 to);

}  // namespace eng
