#include "ads/ads_manager.h"

#include "platform/ads/ads_sdk.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "playerdata/constants.h"

namespace game {

using eng::Log;
using eng::ads::AdError;
using eng::ads::InterstitialAd;
using eng::ads::MaxAdContentRating;

namespace {

// Made on the main thread, called on the SDK thread: hands `work` to the
// main thread for the start of the next frame. `alive` expires with the
// controller, and the work is then dropped. Without an SDK (a runtime that
// has none) there is no other thread and the work runs at once.
void PostToMain(eng::ads::SdkCore* core, const std::weak_ptr<int>& alive, std::function<void()> work) {
  auto run = [alive, work = std::move(work)] {
    if (!alive.expired()) work();
  };
  if (core)
    core->toMainThread.Post(std::move(run));
  else
    run();
}

eng::ads::SdkCore* SdkCoreNow() {
  eng::ads::AdsSdk* sdk = eng::ads::AdsSdk::Current();
  return sdk ? sdk->core().get() : nullptr;
}

}  // namespace

eng::Ref<AdsManager> AdsManager::instance_;

AdsManager* AdsManager::Instance() { return eng::CachedInstance(instance_); }

void AdsManager::Awake() {
  if (transform()->childCount() > 0)
    if (eng::Transform* note = transform()->GetChild(0)->Find("NotePanel")) notePanel = note->gameObject();
}

void AdsManager::Start() {
  if (instance_ && instance_.get() != this) {
    // The menu was loaded again and brought a second controller: the first
    // one keeps the ads, and this one goes without touching the SDK.
    eng::Destroy(gameObject());
    return;
  }
  instance_ = this;
  registered_ = true;
  eng::DontDestroyOnLoad(gameObject());
  const int age = eng::PrefsStore::GetInt(Constants::USER_AGE_KEY, 12);
  if (age > 0) InitAds(age);
  if (notePanel) notePanel->SetActive(false);
}

void AdsManager::OnDestroy() {
  alive_.reset();  // SDK answers still on their way are dropped
  if (_bannerView) _bannerView->Destroy();
  if (interstitialAd) interstitialAd->Destroy();
}

void AdsManager::Update() {
  if (!isShowTimedAd) return;
  adTimer += eng::Time::deltaTime();  // game time: a paused game does not count
  if (adTimer >= AdRepeatTime) {
    ShowInterstitialAd();
    adTimer = 0;
  }
}

MaxAdContentRating AdsManager::RatingForAge(int age) {
  if (age >= 18) return MaxAdContentRating::MA;
  if (age >= 12) return MaxAdContentRating::T;
  if (age >= 7) return MaxAdContentRating::PG;
  return MaxAdContentRating::G;
}

void AdsManager::SetMaxAdContentRating(int age) {
  eng::ads::RequestConfiguration config;
  config.maxAdContentRating = RatingForAge(age);
  eng::ads::MobileAds::SetRequestConfiguration(config);
}

void AdsManager::InitAds(int userAge) {
  SetMaxAdContentRating(userAge);
  eng::ads::MobileAds::Initialize([](const eng::ads::InitializationStatus&) {});
  LoadInterstitialAd();
  isShowTimedAd = true;
}

void AdsManager::LoadInterstitialAd() {
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  Log::Info("Loading the interstitial ad.");
  const uint64_t request = ++interstitialRequest_;
  eng::ads::SdkCore* core = SdkCoreNow();
  std::weak_ptr<int> alive = alive_;
  InterstitialAd::Load(interstitialAdUnitId, eng::ads::AdRequest{},
                       [this, core, alive, request](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                         PostToMain(core, alive, [this, ad, error, request] {
                           if (!ad || error)
                             OnInterstitialLoadFailed(error.value_or(AdError{0, "ads.simulated", "No ad."}));
                           else
                             OnInterstitialLoaded(ad, request);
                         });
                       });
}

void AdsManager::OnInterstitialLoadFailed(const AdError& error) {
  Log::Error("interstitial ad failed to load an ad with error : " + error.ToString());
}

void AdsManager::OnInterstitialLoaded(const std::shared_ptr<InterstitialAd>& ad, uint64_t request) {
  if (request != interstitialRequest_) {
    // A later load has been asked for (a new age, a reload): only its
    // answer is kept, so one interstitial is held, with the latest rating.
    Log::Info("Interstitial ad answer of an earlier request dropped.");
    ad->Destroy();
    return;
  }
  Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
  interstitialAd = ad;
  RegisterInterstitialReloadHandler(ad);
}

void AdsManager::RegisterInterstitialReloadHandler(const std::shared_ptr<InterstitialAd>& ad) {
  eng::ads::SdkCore* core = SdkCoreNow();
  std::weak_ptr<int> alive = alive_;
  ad->onAdFullScreenContentClosed.Add([this, core, alive] {
    PostToMain(core, alive, [this] {
      Log::Info("Interstitial Ad full screen content closed.");
      LoadInterstitialAd();
    });
  });
  ad->onAdFullScreenContentFailed.Add([this, core, alive](const AdError& error) {
    PostToMain(core, alive, [this, error] {
      Log::Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
      LoadInterstitialAd();
    });
  });
}

void AdsManager::ShowInterstitialAd() {
  if (interstitialAd && interstitialAd->CanShowAd()) {
    Log::Info("Showing interstitial ad.");
    interstitialAd->Show();
  } else {
    Log::Error("Interstitial ad is not ready yet.");
  }
}

void AdsManager::CreateBannerView() {
  Log::Info("Creating banner view");
  if (_bannerView) DestroyBannerAd();
  _bannerView = eng::ads::BannerView::Create(bannerAdUnitId, eng::ads::AdSize::Banner(), eng::ads::AdPosition::Bottom);
  eng::ads::SdkCore* core = SdkCoreNow();
  std::weak_ptr<int> alive = alive_;
  _bannerView->onBannerAdLoadFailed.Add([core, alive](const AdError& error) {
    PostToMain(core, alive,
               [error] { Log::Error("Banner view failed to load an ad with error : " + error.ToString()); });
  });
}

void AdsManager::LoadBannerAd() {
  if (!_bannerView) CreateBannerView();
  Log::Info("Loading banner ad.");
  _bannerView->LoadAd(eng::ads::AdRequest{});
}

void AdsManager::DestroyBannerAd() {
  if (!_bannerView) return;
  Log::Info("Destroying banner ad.");
  _bannerView->Destroy();
  _bannerView.reset();
}

void AdsManager::StopRepeatAD() {
  isShowTimedAd = false;
  adTimer = 0;
}

void AdsManager::ResumeRepeatAD() {
  isShowTimedAd = true;
  adTimer = 0;
}

}  // namespace game
