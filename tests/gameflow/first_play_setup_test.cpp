// The first start over the real menu: the age field's rules, the three
// refusals in upper case, nothing stored before acceptance, the stored age
// initialising the ads, the controls choice, and no setup on later starts.

#include "gameflow/first_play_setup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/ads_manager.h"
#include "platform/ads/ads_sdk.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/core/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "scenes/scene_ids.h"
#include "settings/tab_a.h"
#include "support/game_fixture.h"

namespace {

using eng::PrefsStore;
using game::FirstPlaySetup;

// Follows the first start from typed age to stored preferences, ad rating and controls layout.
// ParseAge is tested alone; the other tests load the menu through FirstStart and call OnAgeInput
// before AcceptPrivacyPolicy, which judges the text entered last. Acceptance stores the age and
// opens the controls screen, and AcceptControls then stores the layout. Preferences that stand for
// an earlier start have to be set before Load, because the menu acts on them as it starts.
TEST(FirstPlaySetup, ParsesAnOptionalSignAndDigitsIn32Bits) {
  struct Case {
    const char* text;
    // Empty when the text is refused, which keeps a refusal apart from a valid 0.
    std::optional<int32_t> age;
  };
  // Both ends of the 32-bit range are accepted, and the numbers one beyond them are refused rather
  // than wrapped. A sign needs at least one digit after it.
  const Case cases[] = {{"15", 15},
                        {"+15", 15},
                        {"-3", -3},
                        {"007", 7},
                        {"2147483647", 2147483647},
                        {"-2147483648", INT32_MIN},
                        {"2147483648", std::nullopt},
                        {"-2147483649", std::nullopt},
                        {"99999999999999999999", std::nullopt},
                        {"12a", std::nullopt},
                        {"1.5", std::nullopt},
                        {"--3", std::nullopt},
                        {"+", std::nullopt},
                        {"-", std::nullopt},
                        {"", std::nullopt},
                        {"\xef\xbc\x91\xef\xbc\x92", std::nullopt},  // full-width digits
                        {"1\t2", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(FirstPlaySetup::ParseAge(c.text), c.age) << "'" << c.text << "'";
}

// Building the fixture and loading the menu are separate steps, so a test can set preferences or
// configure the ads in between.
struct FirstStart {
  testing_support::GameFixture f;
  FirstPlaySetup* setup = nullptr;

  void Load() {
    f.LoadScene(game::kMenuScene);
    f.StepFrames(2);
    setup = f.Find<FirstPlaySetup>(true);
    // A failed ASSERT returns from Load only, not from the test that called it.
    ASSERT_TRUE(setup);
  }
  std::string Retry() const { return setup->retryPolicyText ? setup->retryPolicyText->text : ""; }
  // Looks at the object's own active flag, not at its parents; a null reference counts as not
  // shown.
  bool Shown(const eng::Ref<eng::GameObject>& go) const { return go && go->activeSelf(); }
};

TEST(FirstPlaySetup, RefusalsShowTheirMessageInUpperCaseAndStoreNothing) {
  struct Case {
    const char* typed;
    const char* message;  // empty: accepted
  };
  // The limit lies between 11 and 12. A negative number parses, so it is refused as too young and
  // not as bad text. 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits; it gets the
  // character message instead. Blanks alone count as no age, yet a blank between digits is
  // accepted.
  const Case cases[] = {
      {"", "PLEASE ENTER YOUR AGE"},
      {"   ", "PLEASE ENTER YOUR AGE"},
      {"11", "YOU DO NOT MEET THE AGE REQUIREMENT TO ACCESS THE GAME IN YOUR COUNTRY"},
      {"-3", "YOU DO NOT MEET THE AGE REQUIREMENT TO ACCESS THE GAME IN YOUR COUNTRY"},
      {"12a", "UNSUPPORTED CHARACTER ENTERED IN AGE"},
      {"4294967296", "UNSUPPORTED CHARACTER ENTERED IN AGE"},
      {"12", ""},
      {" 1 5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    // Each row gets its own start, so none begins on the screen the row before ended on.
    FirstStart s;
    s.Load();
    s.setup->OnAgeInput(c.typed);
    s.setup->AcceptPrivacyPolicy();
    if (*c.message) {
      EXPECT_EQ(s.Retry(), c.message);
      EXPECT_TRUE(s.Shown(s.setup->retryPolicyScreen));
      EXPECT_FALSE(s.Shown(s.setup->privacyPolicyScreen));
      // The keys have to be absent, not merely 0, after a refusal.
      EXPECT_FALSE(PrefsStore::HasKey("USER_AGE"));
      EXPECT_FALSE(PrefsStore::HasKey("K_PRIVACY_POLICY_ACCEPTED"));
      s.setup->RetryPolicyScreen(false);  // the retry screen's back
      EXPECT_FALSE(s.Shown(s.setup->retryPolicyScreen));
      EXPECT_TRUE(s.Shown(s.setup->privacyPolicyScreen));
    } else {
      EXPECT_TRUE(s.Shown(s.setup->controlsScreens));
      EXPECT_EQ(PrefsStore::GetInt("K_PRIVACY_POLICY_ACCEPTED"), 1);
    }
  }
}

TEST(FirstPlaySetup, AcceptingStoresTheAgeAndInitialisesTheAds) {
  FirstStart s;
  s.Load();
  auto* sdk = eng::ads::AdsSdk::Current();
  // Before any age: the ads start for 12.
  EXPECT_EQ(sdk->GetRequestConfiguration().maxAdContentRating, eng::ads::MaxAdContentRating::T);
  EXPECT_TRUE(s.Shown(s.setup->privacyPolicyScreen));
  EXPECT_TRUE(s.setup->bgImage->enabled());
  EXPECT_FALSE(s.Shown(s.setup->controlsScreens));

  s.setup->OnAgeInput("18");
  s.setup->AcceptPrivacyPolicy();
  EXPECT_EQ(PrefsStore::GetInt("USER_AGE"), 18);
  EXPECT_EQ(PrefsStore::GetInt("K_PRIVACY_POLICY_ACCEPTED"), 1);
  // The rating changes inside AcceptPrivacyPolicy, with no frame run in between.
  EXPECT_EQ(sdk->GetRequestConfiguration().maxAdContentRating, eng::ads::MaxAdContentRating::MA);
  int loads = 0;
  // Each comparison adds 0 or 1, so this counts the log lines that match exactly.
  for (const auto& line : s.f.log().lines()) loads += line.text == "Loading the interstitial ad.";
  EXPECT_EQ(loads, 2);  // at start for 12, then for the entered age
  EXPECT_FALSE(s.Shown(s.setup->privacyPolicyScreen));
  EXPECT_TRUE(s.Shown(s.setup->controlsScreens));
  // The background stays up behind the controls screen and goes only once the controls are
  // confirmed.
  EXPECT_TRUE(s.setup->bgImage->enabled());

  // A layout chosen on the tab is stored only by the confirm button.
  s.f.StepFrames(1);
  // The tab's screen has just been shown, and its buttons are used only after the frame above has
  // let it initialise.
  game::TAB_A* tab = s.setup->controlsTab.get();
  ASSERT_TRUE(tab && tab->initialized());
  // Guards the index 3 below.
  ASSERT_EQ(tab->buttons.size(), 4u);
  tab->buttons[3]->onClick.Invoke();
  EXPECT_EQ(s.setup->selectedControlsIndex, 3);
  EXPECT_FALSE(PrefsStore::HasKey("VEHICLE_CONTROLS_MODE"));
  s.setup->AcceptControls();
  // The default of -1 keeps a missing key from passing as a stored layout.
  EXPECT_EQ(PrefsStore::GetInt("VEHICLE_CONTROLS_MODE", -1), 3);
  EXPECT_FALSE(s.Shown(s.setup->controlsScreens));
  EXPECT_FALSE(s.setup->bgImage->enabled());
}

TEST(FirstPlaySetup, FifteenGivesTeenAds) {
  FirstStart s;
  auto* sdk = eng::ads::AdsSdk::Current();
  // Without latency the simulated ads answer at once. This has to be configured before Load, since
  // the menu requests ads as it starts.
  eng::ads::SimulatedAdsSettings quick;
  quick.latencySeconds = 0;
  sdk->Configure(quick);
  s.Load();
  s.setup->OnAgeInput("15");
  s.setup->AcceptPrivacyPolicy();
  EXPECT_EQ(PrefsStore::GetInt("USER_AGE"), 15);
  EXPECT_EQ(PrefsStore::GetInt("K_PRIVACY_POLICY_ACCEPTED"), 1);
  // WaitIdle lets pending requests finish and the frame after it lets the game take the results.
  // Several rounds leave room for a request that follows from an earlier one.
  for (int i = 0; i < 3; ++i) {
    sdk->WaitIdle();
    s.f.StepFrames(1);
  }
  // 15 keeps the T rating the ads started with for 12, while 18 in the test above moves it to MA.
  EXPECT_EQ(sdk->GetRequestConfiguration().maxAdContentRating, eng::ads::MaxAdContentRating::T);
  game::AdsManager* ads = game::AdsManager::Instance();
  ASSERT_TRUE(ads && ads->interstitialAd);
  EXPECT_EQ(ads->interstitialAd->contentRating(), eng::ads::MaxAdContentRating::T);
  EXPECT_TRUE(ads->isShowTimedAd);
}

TEST(FirstPlaySetup, LaterStartsShowNoSetupAndTheTabKeepsTheStoredLayout) {
  FirstStart s;
  // These three keys are what a completed first start leaves behind.
  PrefsStore::SetInt("K_PRIVACY_POLICY_ACCEPTED", 1);
  PrefsStore::SetInt("USER_AGE", 30);
  PrefsStore::SetInt("VEHICLE_CONTROLS_MODE", 2);
  s.Load();
  EXPECT_FALSE(s.Shown(s.setup->privacyPolicyScreen));
  EXPECT_FALSE(s.Shown(s.setup->retryPolicyScreen));
  EXPECT_FALSE(s.Shown(s.setup->controlsScreens));
  EXPECT_FALSE(s.setup->bgImage->enabled());
  EXPECT_EQ(s.setup->controlsTab->value, 2);
  // The rating comes from the stored 30, as no age is typed in this test.
  EXPECT_EQ(eng::ads::AdsSdk::Current()->GetRequestConfiguration().maxAdContentRating,
            eng::ads::MaxAdContentRating::MA);
}

TEST(FirstPlaySetup, TheTabRaisesNoEventAtStart) {
  FirstStart s;
  PrefsStore::SetInt("VEHICLE_CONTROLS_MODE", 1);
  s.Load();
  int events = 0;
  // Added before the controls screen opens, so an event raised while the tab initialises in the
  // next frame would be counted.
  s.setup->controlsTab->onValueChanged.AddListener([&](int) { ++events; });
  s.setup->OnAgeInput("20");
  s.setup->AcceptPrivacyPolicy();
  s.f.StepFrames(1);
  ASSERT_TRUE(s.setup->controlsTab->initialized());
  EXPECT_EQ(s.setup->controlsTab->value, 1);
  EXPECT_EQ(events, 0);
  // The setup knows the stored layout although no event told it, so confirming without a tap has
  // the right index to work with.
  EXPECT_EQ(s.setup->selectedControlsIndex, 1);
}

}  // namespace
