/*
 * A routine checks once a frame until a manager exists and reports ready, looking it up anew each
 * time because it may appear later.
 */
#include "localization/startup_manager.h"

#include "localization/localization_manager.h"
#include "platform/core/log.h"

namespace game {

void StartupManager::Start() { StartRoutine(WaitForLocalization()); }

eng::Routine StartupManager::WaitForLocalization() {
  while (true) {
    LocalizationManager* m = LocalizationManager::Instance();
    if (m && m->GetIsReady()) break;
    co_await eng::NextFrame{};
  }
  eng::Log::Info("Done Loading Localization");
}

}  // namespace game
