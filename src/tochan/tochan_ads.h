#pragma once
// The arena's three calls into the ads controller, each skipped when the
// game runs without one (a sandbox start, a test): timed interstitials off
// while in the arena, an interstitial at every round end, and on the way
// back to the menu the timed interstitials on again and the banner gone.

namespace game::tochan_ads {

void StopTimedAds();
void ShowInterstitial();
void BackToMenu();

}  // namespace game::tochan_ads
