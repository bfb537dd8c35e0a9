#pragma once
// The mission scene's calls into the ads controller, in one place. Every
// call is skipped when there is no controller (a test scene, a build
// without ads), so the mission never depends on an ad.

namespace game::mission_ads {

// At the end of a mission (both end screens).
void ShowInterstitial();
// Entering the driving scene: no timed interstitials while driving.
void StopTimedAds();
// Free roam shows the banner.
void RequestBanner();
// Leaving for the menu: timed interstitials on again, the banner removed.
void ResumeTimedAdsForMenu();

}  // namespace game::mission_ads
