/*
 * The constructor and AddKey both keep the keys sorted by time, and Evaluate's binary search
 * depends on that order.
 */
#include "settings/animation_curve.h"

#include <algorithm>

namespace game {

AnimationCurve::AnimationCurve(std::vector<Key> keys, Interpolation m) : mode(m), keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear01() { return AnimationCurve({{0, 0}, {1, 1}}); }

void AnimationCurve::AddKey(float time, float value) {
  // A key with an already used time goes after its equals, the same order the stable sort keeps.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  keys_.insert(at, {time, value});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return t;  // no keys: no change to the channel
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // For an ordinary number the returns above leave t strictly between the end keys, so next is
  // neither begin nor end and next - 1 is valid.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Key& k) { return x < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.f;
  // The ends stay at 0 and 1 while the middle is eased: u = 0.25 becomes 0.0625 * 2.5 = 0.156.
  if (mode == Interpolation::Smooth) u = u * u * (3.f - 2.f * u);
  return a.value + (b.value - a.value) * u;
}

}  // namespace game
