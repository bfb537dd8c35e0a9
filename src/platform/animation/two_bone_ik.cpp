#include "platform/animation/two_bone_ik.h"

#include <cmath>

#include "platform/core/transform.h"

namespace eng {

quat FromToRotation(vec3 from, vec3 to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-9f || lt < 1e-9f) return quat(1, 0, 0, 0);
  return glm::rotation(from / lf, to / lt);
}

namespace {
// Any unit vector perpendicular to `dir`.
vec3 AnyPerpendicular(vec3 dir) {
  vec3 axis = std::fabs(dir.y) < 0.9f ? kUp : kRight;
  return glm::normalize(glm::cross(dir, axis));
}
}  // namespace

bool SolveTwoBoneIK(Transform* upper, Transform* lower, Transform* end, vec3 target, float weight, vec3 bendHint) {
  if (!upper || !lower || !end || weight <= 0.f) return false;
  weight = std::fmin(weight, 1.f);
  const vec3 a = upper->position();
  const vec3 b = lower->position();
  const vec3 c = end->position();
  const float l1 = glm::length(b - a);
  const float l2 = glm::length(c - b);
  if (l1 < 1e-6f || l2 < 1e-6f) return false;

  const vec3 goal = glm::mix(c, target, weight);
  const vec3 toGoal = goal - a;
  const float dist = glm::length(toGoal);
  if (dist < 1e-6f) return false;
  const vec3 dir = toGoal / dist;

  // Bend plane: the hint with its component along the limb removed; the
  // current elbow when the hint runs along the limb; anything as a last resort.
  vec3 bend = bendHint - dir * glm::dot(bendHint, dir);
  if (glm::length(bend) < 1e-4f) bend = (b - a) - dir * glm::dot(b - a, dir);
  bend = glm::length(bend) < 1e-6f ? AnyPerpendicular(dir) : glm::normalize(bend);

  // Law of cosines for the angle at the root joint; a target beyond reach
  // (or closer than the bones allow) clamps to a straight (or folded) limb.
  const float reach = std::fmin(std::fmax(dist, std::fabs(l1 - l2)), l1 + l2);
  float cosA = (l1 * l1 + reach * reach - l2 * l2) / (2.f * l1 * reach);
  cosA = std::fmax(-1.f, std::fmin(1.f, cosA));
  const float sinA = std::sqrt(std::fmax(0.f, 1.f - cosA * cosA));
  const vec3 newB = a + l1 * (cosA * dir + sinA * bend);

  upper->SetRotation(glm::normalize(FromToRotation(b - a, newB - a) * upper->rotation()));
  const vec3 midNow = lower->position();
  const vec3 endNow = end->position();
  lower->SetRotation(glm::normalize(FromToRotation(endNow - midNow, goal - midNow) * lower->rotation()));
  return true;
}

}  // namespace eng
