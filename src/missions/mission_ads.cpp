/*
 * Passes ad requests on to the ads controller. StopTimedAds and ResumeTimedAdsForMenu switch the
 * same flag and both zero the timer, so time counted earlier does not carry over.
 */
#include "missions/mission_ads.h"

#include "ads/ads_manager.h"

namespace game::mission_ads {

void ShowInterstitial() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd();
}

void StopTimedAds() {
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->isShowTimedAd = false;
    ads->adTimer = 0;
  }
}

void RequestBanner() {
  if (AdsManager* ads = AdsManager::Instance()) ads->LoadBannerAd();
}

void ResumeTimedAdsForMenu() {
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->isShowTimedAd = true;
    ads->adTimer = 0;
    ads->DestroyBannerAd();
  }
}

}  // namespace game::mission_ads
