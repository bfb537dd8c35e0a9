#pragma once
// Waits, in the first scene, until the language table has loaded, then
// notes it once in the log. Screens that need their texts can wait on
// LocalizationManager::GetIsReady() the same way.

#include "platform/core/component.h"

namespace game {

class StartupManager final : public eng::Component {
 public:
  void Start() override;

 private:
  eng::Routine WaitForLocalization();
};

}  // namespace game
