// The driving scene's calls into the ads controller, each guarded for a
// missing controller (a test, a build without ads).
//
// The controller itself (AdsManager) comes with the ads work; until it is
// in the game, the banner request goes through the hook the loading screen
// already uses, and the timed interstitials have nothing to stop.

#include "gameflow/loading_manager.h"
#include "missions/level_manager.h"

namespace game {

void LevelManager::AdsEnterGameplay() {
  // With the controller: isShowTimedAd = false, adTimer = 0.
}

void LevelManager::AdsRequestBanner() {
  if (LoadingManager::requestBanner) LoadingManager::requestBanner();
}

void LevelManager::AdsBackToMenu() {
  // With the controller: isShowTimedAd = true, adTimer = 0, DestroyBannerAd().
}

}  // namespace game
