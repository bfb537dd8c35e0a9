#include "missions/mission_ads.h"

#include "platform/core/log.h"

// The ads controller lands with its own issue; until it is on main these
// calls only note what they would have asked for.
namespace game::mission_ads {

void ShowInterstitial() { eng::Log::Info("mission: interstitial requested (no ads controller)"); }
void StopTimedAds() {}
void ResumeTimedAdsForMenu() {}

}  // namespace game::mission_ads
