#pragma once
// Plain components the part templates carry so the profile can find where
// the next parts go: the bumper's accessory mounts, whether a roof can be
// raised, how high a music system pushes the roof, the silencer's accessory
// mount. Authored on the templates; references are resolved per copy.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace game {

class BumperProfile final : public eng::Component {
 public:
  eng::Ref<eng::Transform> topAttachRoot;     // top bumper accessory
  eng::Ref<eng::Transform> bottomAttachRoot;  // bottom bumper accessory
  eng::Ref<eng::Transform> leftFlagRoot;
  eng::Ref<eng::Transform> rightFlagRoot;
  eng::Ref<eng::Transform> chainsRoot;
};

class RoofProfile final : public eng::Component {
 public:
  bool isHeightAdjustable = false;  // may be raised to make room for a music system
};

class MusicSystemDJProfile final : public eng::Component {
 public:
  float roofHeightOffset = 0.f;  // metres: local height a raisable roof takes above this system
};

class SilencerProfile final : public eng::Component {
 public:
  eng::Ref<eng::Transform> attachmentRoot;  // where the silencer accessory goes
};

}  // namespace game
