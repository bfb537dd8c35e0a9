// The ads controller on the simulated SDK: the rating table, start-up with
// the stored age, the timed interstitials in game time, load and show
// failures in the log's words, reloads after a close, one banner, and SDK
// callbacks that arrive on the SDK's thread but are handled on the main one.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ads/ads_manager.h"
#include "ads/ads_test_rig.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/time.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "scenes/menu_scene_start.h"

namespace {

using ads_testing::AdsRig;
using eng::LogLevel;
using eng::ads::MaxAdContentRating;
using game::AdsManager;

TEST(AdsManager, RatingFollowsTheAge) {
  struct Case {
    int age;
    MaxAdContentRating rating;
  };
  const Case cases[] = {{100, MaxAdContentRating::MA}, {18, MaxAdContentRating::MA}, {17, MaxAdContentRating::T},
                        {12, MaxAdContentRating::T},   {11, MaxAdContentRating::PG}, {7, MaxAdContentRating::PG},
                        {6, MaxAdContentRating::G},    {0, MaxAdContentRating::G},   {-3, MaxAdContentRating::G}};
  for (const Case& c : cases) EXPECT_EQ(AdsManager::RatingForAge(c.age), c.rating) << "age " << c.age;
}

TEST(AdsManager, StartsWithTheStoredAgeOrTwelve) {
  struct Case {
    bool stored;
    int age;
    bool initialised;
    MaxAdContentRating rating;
  };
  const Case cases[] = {{false, 0, true, MaxAdContentRating::T},
                        {true, 25, true, MaxAdContentRating::MA},
                        {true, 0, false, MaxAdContentRating::Unspecified},
                        {true, -4, false, MaxAdContentRating::Unspecified}};
  for (const Case& c : cases) {
    AdsRig rig;
    if (c.stored) eng::PrefsStore::SetInt("USER_AGE", c.age);
    AdsManager* ads = game::BuildAdsManager();
    rig.Settle();
    SCOPED_TRACE(c.stored ? "stored age " + std::to_string(c.age) : "no stored age");
    EXPECT_EQ(rig.sdk->GetRequestConfiguration().maxAdContentRating, c.rating);
    EXPECT_EQ(ads->isShowTimedAd, c.initialised);
    EXPECT_EQ(rig.Count("Loading the interstitial ad."), c.initialised ? 1 : 0);
    EXPECT_EQ(ads->interstitialAd != nullptr, c.initialised);
    if (c.initialised) {
      EXPECT_EQ(rig.Count("Interstitial ad loaded with response : { ResponseId: sim-"), 1);
    }
    EXPECT_FALSE(ads->notePanel->activeSelf());
    EXPECT_EQ(AdsManager::Instance(), ads);
  }
}

TEST(AdsManager, TimedInterstitialCountsGameTimeOnly) {
  AdsRig rig;
  AdsManager* ads = game::BuildAdsManager();
  ads->AdRepeatTime = 2;
  rig.Settle();
  ASSERT_TRUE(ads->interstitialAd);
  rig.f.StepSeconds(1.5f);
  eng::Time::SetTimeScale(0);  // the pause screen
  rig.f.StepSeconds(5);
  EXPECT_EQ(rig.Count("Showing interstitial ad."), 0);
  EXPECT_FALSE(rig.sdk->overlay().interstitialShown());
  eng::Time::SetTimeScale(1);
  rig.f.StepSeconds(0.4f);
  EXPECT_EQ(rig.Count("Showing interstitial ad."), 0);
  rig.f.StepSeconds(0.2f);
  EXPECT_EQ(rig.Count("Showing interstitial ad."), 1);
  EXPECT_TRUE(rig.sdk->overlay().interstitialShown());
  EXPECT_LT(ads->adTimer, 0.2f);  // counting again from 0

  // Stopped in a gameplay scene, the timer neither counts nor shows.
  ads->StopRepeatAD();
  rig.f.StepSeconds(3);
  EXPECT_EQ(ads->adTimer, 0.f);
  ads->ResumeRepeatAD();
  EXPECT_TRUE(ads->isShowTimedAd);
}

TEST(AdsManager, FailedLoadIsLoggedAndShowingThenSaysNotReady) {
  auto settings = ads_testing::QuickAds();
  settings.fillRate = 0;
  AdsRig rig(settings);
  AdsManager* ads = game::BuildAdsManager();
  rig.Settle();
  EXPECT_TRUE(rig.f.log().Contains(
      "interstitial ad failed to load an ad with error : Code: 3, Domain: ads.simulated, Message: No fill.",
      LogLevel::Error));
  EXPECT_FALSE(ads->interstitialAd);
  ads->ShowInterstitialAd();
  EXPECT_TRUE(rig.f.log().Contains("Interstitial ad is not ready yet.", LogLevel::Error));
  rig.Settle();
  EXPECT_EQ(rig.Count("Loading the interstitial ad."), 1);  // nothing is retried
}

TEST(AdsManager, FailedShowIsLoggedAndLoadsTheNext) {
  auto settings = ads_testing::QuickAds();
  settings.showFailureRate = 1;
  AdsRig rig(settings);
  AdsManager* ads = game::BuildAdsManager();
  rig.Settle();
  auto first = ads->interstitialAd;
  ASSERT_TRUE(first);
  ads->ShowInterstitialAd();
  EXPECT_TRUE(rig.f.log().Contains("Showing interstitial ad.", LogLevel::Info));
  rig.Settle();
  EXPECT_TRUE(rig.f.log().ContainsText(
      "Interstitial ad failed to open full screen content with error : Code: 7, Domain: ads.simulated, Message: The "
      "ad could not be presented"));
  EXPECT_EQ(rig.Count("Loading the interstitial ad."), 2);
  ASSERT_TRUE(ads->interstitialAd);
  EXPECT_NE(ads->interstitialAd, first);
  EXPECT_FALSE(rig.sdk->overlay().interstitialShown());
}

// Taps a widget in the middle, through the same input path as the player.
void Tap(testing_support::GameFixture& f, eng::GameObject* go) {
  ASSERT_TRUE(go);
  auto* rt = go->GetComponent<eng::ui::RectTransform>();
  ASSERT_TRUE(rt);
  eng::ui::UiSystem::Current()->UpdateLayout();
  const eng::Rect r = rt->screenRect();
  const eng::vec2 p{r.x + r.width / 2, r.y + r.height / 2};
  auto* events = eng::ui::EventSystem::Current();
  events->PointerDown(0, p);
  events->PointerUp(0, p);
  f.StepFrames(1);
}

TEST(AdsManager, ClosingTheAdStartsTheNextLoad) {
  AdsRig rig;
  AdsManager* ads = game::BuildAdsManager();
  rig.Settle();
  ads->ShowInterstitialAd();
  rig.f.StepFrames(1);
  eng::ads::AdOverlay& overlay = rig.sdk->overlay();
  ASSERT_TRUE(overlay.interstitialShown());
  EXPECT_FALSE(overlay.closeButtonShown());  // not at once
  EXPECT_FALSE(ads->interstitialAd->CanShowAd());
  ads->ShowInterstitialAd();  // a second request while it is up
  EXPECT_TRUE(rig.f.log().Contains("Interstitial ad is not ready yet.", LogLevel::Error));

  rig.f.StepSeconds(1.1f);
  ASSERT_TRUE(overlay.closeButtonShown());
  Tap(rig.f, eng::Runtime::Current().FindObject("AdCloseButton"));
  EXPECT_FALSE(overlay.interstitialShown());
  rig.Settle();
  EXPECT_TRUE(rig.f.log().Contains("Interstitial Ad full screen content closed.", LogLevel::Info));
  EXPECT_EQ(rig.Count("Loading the interstitial ad."), 2);
  ASSERT_TRUE(ads->interstitialAd);
  EXPECT_TRUE(ads->interstitialAd->CanShowAd());
}

TEST(AdsManager, TheOverlayTakesTheTapsWhileShown) {
  AdsRig rig;
  AdsManager* ads = game::BuildAdsManager();
  rig.Settle();
  ads->ShowInterstitialAd();
  rig.f.StepFrames(1);
  auto* ui = eng::ui::UiSystem::Current();
  ui->UpdateLayout();
  const eng::vec2 corner{20, 20};
  eng::ui::RaycastHit hit = ui->Raycast(corner);
  ASSERT_TRUE(hit);
  EXPECT_EQ(eng::ui::Canvas::FindRoot(hit.gameObject)->gameObject()->name(), "SimulatedInterstitial");
}

TEST(AdsManager, TwoBannerLoadsKeepOneBanner) {
  AdsRig rig;
  AdsManager* ads = game::BuildAdsManager();
  rig.Settle();
  ads->LoadBannerAd();
  rig.Settle();
  auto first = ads->_bannerView;
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isLoaded());
  ads->LoadBannerAd();
  rig.Settle();
  EXPECT_EQ(ads->_bannerView, first);
  EXPECT_EQ(rig.Count("Creating banner view"), 1);
  EXPECT_EQ(rig.Count("Loading banner ad."), 2);
  int banners = 0;
  for (auto* c : rig.f.runtime().FindAll<eng::ui::Canvas>())
    if (c->gameObject()->name() == "SimulatedBanner") ++banners;
  EXPECT_EQ(banners, 1);
  // The standard 320 x 50 at the bottom centre, scaled with the screen (a
  // landscape phone is 360 units tall).
  eng::ui::UiSystem::Current()->UpdateLayout();
  eng::Transform* frame = first->view()->transform()->Find("Banner");
  ASSERT_TRUE(frame && frame->gameObject()->activeSelf());
  const eng::Rect r = frame->gameObject()->GetComponent<eng::ui::RectTransform>()->screenRect();
  const float unit = eng::Screen::height() / 360.f;
  EXPECT_NEAR(r.width, 320 * unit, 1.f);
  EXPECT_NEAR(r.height, 50 * unit, 1.f);
  EXPECT_NEAR(r.y, 0.f, 1.f);
  EXPECT_NEAR(r.x + r.width / 2, eng::Screen::width() / 2.f, 1.f);

  ads->DestroyBannerAd();
  rig.f.StepFrames(1);
  EXPECT_FALSE(ads->_bannerView);
  EXPECT_FALSE(rig.f.FindObject("SimulatedBanner"));
  EXPECT_TRUE(rig.f.log().Contains("Destroying banner ad.", LogLevel::Info));
  ads->DestroyBannerAd();  // none left: nothing happens
  EXPECT_EQ(rig.Count("Destroying banner ad."), 1);
}

TEST(AdsManager, ADuplicateFromAReturnToTheMenuRemovesItself) {
  AdsRig rig;
  AdsManager* first = game::BuildAdsManager();
  rig.Settle();
  eng::Ref<AdsManager> second = game::BuildAdsManager();
  rig.Settle();
  EXPECT_FALSE(second);
  EXPECT_EQ(AdsManager::Instance(), first);
  EXPECT_EQ(rig.Count("Loading the interstitial ad."), 1);
  EXPECT_TRUE(first->registered());
}

TEST(AdsManager, SdkAnswersWaitForTheMainThread) {
  AdsRig rig;
  AdsManager* ads = game::BuildAdsManager();
  rig.f.StepFrames(2);  // its start asks for the first interstitial; the next frame sends the request
  rig.sdk->WaitIdle();
  // The SDK thread has answered, but nothing is handled before a frame starts.
  EXPECT_FALSE(ads->interstitialAd);
  EXPECT_EQ(rig.Count("Interstitial ad loaded"), 0);
  rig.f.StepFrames(1);
  ASSERT_TRUE(ads->interstitialAd);

  // Events raised from another thread while the main thread runs frames and
  // reads the held ad: each one that reaches the controller is handled on
  // the main thread and starts exactly one reload. (The first reload
  // destroys the raised ad, which drops its handlers, so how many reach it
  // depends on timing.)
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<bool> offMain{false};
  int sink = eng::Log::AddSink([&](const eng::LogLine& line) {
    if (line.text == "Interstitial Ad full screen content closed." && std::this_thread::get_id() != mainThread)
      offMain = true;
  });
  auto held = ads->interstitialAd;
  std::thread other([held] {
    for (int i = 0; i < 20; ++i) {
      held->onAdFullScreenContentClosed.Raise();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int i = 0; i < 30; ++i) {
    rig.f.StepFrames(1);
    if (ads->interstitialAd) (void)ads->interstitialAd->CanShowAd();
  }
  other.join();
  rig.Settle(4);
  eng::Log::RemoveSink(sink);
  EXPECT_FALSE(offMain);
  const int closed = rig.Count("Interstitial Ad full screen content closed.");
  EXPECT_GE(closed, 1);
  EXPECT_EQ(rig.Count("Loading the interstitial ad."), 1 + closed);
  ASSERT_TRUE(ads->interstitialAd);
  EXPECT_TRUE(ads->interstitialAd->CanShowAd());
}

}  // namespace
