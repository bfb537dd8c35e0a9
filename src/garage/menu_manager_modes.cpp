// Game-mode choices that lead to the driving scene: free roam from the
// play-mode screen, then the weather, which starts the loading scene.

#include "gameflow/global_manager.h"
#include "garage/menu_manager.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_manager.h"

namespace game {

namespace {
constexpr int kLoadingSceneIndex = 1;
constexpr int kDrivingSceneIndex = 2;
constexpr int kWeatherScreen = 34;
}  // namespace

void MenuManager::FreeRoamMode() {
  if (GlobalManager* run = GlobalManager::Instance()) {
    run->gameplayMode = 0;
    run->gameScenebuildIndex = kDrivingSceneIndex;
    run->vehicleIndex = currentVehicleIndex;
  }
  ChangeScreen(kWeatherScreen);
}

void MenuManager::SelectWeather(int index) {
  if (GlobalManager* run = GlobalManager::Instance()) run->weatherIndex = index;
  eng::Runtime::Current().scenes().LoadScene(kLoadingSceneIndex);
}

}  // namespace game
