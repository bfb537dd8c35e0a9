#pragma once
// The game's one advertising controller. It lives from the menu's first
// start for the whole run (it survives scene loads), initialises the ads
// SDK with a content rating for the player's age, keeps one interstitial
// loaded and reloads it after every showing, shows one on request (end of
// a mission, end of a Tochan round) and every AdRepeatTime seconds of game
// time while the player is in the menu, and shows a banner at the bottom of
// the screen in free roam and on the loading screen.
//
// The SDK answers on its own thread. Its callbacks only queue their work;
// the work runs on the main thread at the start of the next frame, so the
// held interstitial and banner are only ever touched by the main thread.
//
// Callers elsewhere reach it through Instance() and test for null:
//   if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd();

#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
}
namespace eng::ads {
class BannerView;
class InterstitialAd;
struct AdError;
}  // namespace eng::ads

namespace game {

class AdsManager final : public eng::Component {
 public:
  float AdRepeatTime = 600;  // seconds of game time between timed interstitials
  eng::Ref<eng::GameObject> notePanel;
  std::shared_ptr<eng::ads::BannerView> _bannerView;
  std::shared_ptr<eng::ads::InterstitialAd> interstitialAd;
  float adTimer = 0;           // seconds counted toward the next timed interstitial
  bool isShowTimedAd = false;  // the timed interstitials run

  // Build settings: the ad units issued to this build.
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;

  // The registered controller, or the first live one; never creates one.
  static AdsManager* Instance();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void InitAds(int userAge);
  void SetMaxAdContentRating(int age);
  // The rating for an age: 18 or more MA, 12..17 T, 7..11 PG, otherwise G.
  static eng::ads::MaxAdContentRating RatingForAge(int age);

  void LoadInterstitialAd();
  void ShowInterstitialAd();
  void RegisterInterstitialReloadHandler(const std::shared_ptr<eng::ads::InterstitialAd>& ad);

  void CreateBannerView();
  void LoadBannerAd();
  void DestroyBannerAd();

  void StopRepeatAD();
  void ResumeRepeatAD();

  // Whether this one is the registered controller (a duplicate is not).
  bool registered() const { return registered_; }

 private:
  // Hands SDK-thread work to the main thread; the work runs only while this
  // controller lives.
  void OnMainThread(std::function<void()> work);
  void OnInterstitialLoaded(const std::shared_ptr<eng::ads::InterstitialAd>& ad, uint64_t request);
  void OnInterstitialLoadFailed(const eng::ads::AdError& error);

  static eng::Ref<AdsManager> instance_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  uint64_t interstitialRequest_ = 0;  // the latest load; older answers are stale
  bool registered_ = false;
};

}  // namespace game
