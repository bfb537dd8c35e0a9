#pragma once
// The first-drive note for desktop players: which keys drive the tractor.
// Shown the first time a driving scene starts (remembered in the stored
// "Drive_Keys_Hint_Shown"), it closes by its button, after `seconds` of
// real time, or at the first driving key.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class KeyboardHint final : public eng::Component {
 public:
  static constexpr const char* kShownKey = "Drive_Keys_Hint_Shown";
  eng::Ref<eng::GameObject> panel;
  float seconds = 12.f;

  void Close();
  void Start() override;
  void Update() override;

 private:
  float shownFor_ = 0;
};

}  // namespace game
