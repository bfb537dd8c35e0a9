#pragma once
// Math types and the game's conventions: Y up, X right, Z forward, angles in
// degrees. Euler angles apply Z, then X, then Y, so a rotation is
// Ry * Rx * Rz; a positive X angle tips the forward axis down.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kRight{1, 0, 0};
inline constexpr vec3 kForward{0, 0, 1};

// Quaternion from Euler angles in degrees (Z first, then X, then Y).
quat EulerToQuat(vec3 eulerDegrees);
// Euler angles in degrees, each in [0, 360), matching EulerToQuat's order.
vec3 QuatToEuler(quat q);
quat AngleAxis(float degrees, vec3 axis);
// Rotation that turns +Z to `forward` with +Y as close to `up` as possible.
quat LookRotation(vec3 forward, vec3 up = kUp);
// Angle between two rotations in degrees (0..180).
float QuatAngle(quat a, quat b);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Shortest signed difference between two angles in degrees (-180..180].
float DeltaAngle(float from, float to);
// Damped spring towards a target, stable for any frame time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace eng
