#pragma once
// Moving parts of the Tochan arena's scenery:
// - ArenaCrowd bobs the crowd's groups of figures, each at its own pace,
//   and makes them jump while the cheer sounds;
// - SlowSpin turns an object steadily about one of its axes (the fair's
//   big wheel).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace eng {
class AudioSource;
class Light;
}  // namespace eng

namespace game {

class ArenaCrowd final : public eng::Component {
 public:
  struct Group {
    eng::Ref<eng::Transform> root;
    float baseY = 0.f;
    float phase = 0.f;  // radians
  };
  std::vector<Group> groups;
  eng::Ref<eng::AudioSource> cheer;                // the crowd jumps while it plays
  float idleHeight = 0.025f, cheerHeight = 0.16f;  // metres

  bool cheering() const;
  void Update() override;

 private:
  float time_ = 0.f;
  float excitement_ = 0.f;  // 0 idle .. 1 cheering, eased
};

// Keeps the arena camera's root beside the rig: it follows the rig's z with a
// little lag, so both tractors stay in view however far the pull has gone.
class ArenaCameraFollow final : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;  // the rig
  float share = 0.8f;               // how much of the rig's travel the camera follows
  float response = 3.f;             // per second
  void LateUpdate() override;
};

// Switches the fair's lamps on when the light of the time of day is low
// (evening and night) and off by day, when they would only cost time.
class ArenaLamps final : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Light>> lights;
  float onBelowAmbient = 0.8f;  // the scene's ambient intensity under which they shine
  void Update() override;
};

class SlowSpin final : public eng::Component {
 public:
  eng::vec3 axis{0.f, 0.f, 1.f};  // local axis
  float degreesPerSecond = 6.f;
  void Update() override;
};

}  // namespace game
