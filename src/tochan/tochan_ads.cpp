#include "tochan/tochan_ads.h"

#include "platform/core/log.h"

namespace game::tochan_ads {

// The ads controller joins the game separately; until it is part of the
// build the arena has none to call.
void StopTimedAds() {}
void ShowInterstitial() { eng::Log::Info("tochan: round over, interstitial requested"); }
void BackToMenu() {}

}  // namespace game::tochan_ads
