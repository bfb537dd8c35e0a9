/*
 * Converts between Euler angles and quaternions, builds look rotations, and offers scalar helpers
 * for blending and smoothing. Callers work in degrees; kDeg converts to radians where glm or the
 * standard library needs them.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;
float Wrap360(float a) {
  // fmod keeps the sign: -90 stays -90 and then becomes 270.
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  // A tiny negative angle plus 360 rounds to exactly 360 in a float; this turns it into 0.
  if (a >= 360.f) a -= 360.f;
  return a;
}
}  // namespace

quat AngleAxis(float degrees, vec3 axis) { return glm::angleAxis(degrees * kDeg, glm::normalize(axis)); }

quat EulerToQuat(vec3 e) { return AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward); }

vec3 QuatToEuler(quat q) {
  // R = Ry * Rx * Rz. With c/s of x, y, z:
  //   R[2][1] (row 1, col 2) = -sin(x)
  //   R[2][0] = cx*sy, R[2][2] = cx*cy    -> y
  //   R[0][1] = cx*sz, R[1][1] = cx*cz    -> z
  // glm matrices are column-major: m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin returns NaN.
  sx = std::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // The limit is about 89.2 degrees; beyond it cos(x) nears 0 and both atan2 calls would work on
  // noise.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold all of the roll into y.
    z = 0;
    // With z = 0 the first column is (cos y, 0, -sin y), which gives y directly.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

quat LookRotation(vec3 forward, vec3 up) {
  if (glm::length(forward) < 1e-6f) return quat(1, 0, 0, 0);
  vec3 f = glm::normalize(forward);
  vec3 r = glm::cross(up, f);
  // `up` is parallel to `forward`, so another axis that is not parallel stands in.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
  r = glm::normalize(r);
  vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float QuatAngle(quat a, quat b) {
  // q and -q are the same rotation, hence the abs; the min keeps acos in range.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return 2.f * std::acos(d) / kDeg;
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float DeltaAngle(float from, float to) {
  // From 350 to 10: -340, then +360 gives 20.
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}
// The caller keeps `velocity` between calls. `exp` approximates e^-x, so a large dt brings the
// value near the target instead of blowing up.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  return target + (change + temp) * exp;
}

}  // namespace eng
