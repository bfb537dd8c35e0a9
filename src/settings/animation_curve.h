#pragma once
// A response curve on [0, 1]: keys of (time, value), evaluated by straight
// lines between keys or by an eased (smoothstep) blend; constant beyond the
// first and last key. The colour ramp's channels are built from these.

#include <vector>

namespace game {

class AnimationCurve {
 public:
  enum class Interpolation { Linear, Smooth };
  struct Key {
    float time, value;
  };

  AnimationCurve() = default;
  AnimationCurve(std::vector<Key> keys, Interpolation mode = Interpolation::Linear);
  // (0, 0) to (1, 1): leaves a channel unchanged.
  static AnimationCurve Linear01();

  float Evaluate(float t) const;
  void AddKey(float time, float value);  // kept in time order
  const std::vector<Key>& keys() const { return keys_; }
  Interpolation mode = Interpolation::Linear;

 private:
  std::vector<Key> keys_;
};

}  // namespace game
