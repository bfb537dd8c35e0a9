// The loading scene follows a real asynchronous load: label, bar, spinner,
// and the target scene from the run state.

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "gameflow/global_manager.h"
#include "gameflow/loading_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"

namespace {
using game::LoadingManager;

// PercentLabel is called on its own here, with no scene loaded, so a failure points at the
// rounding rule rather than at the load.
TEST(LoadingScreen, LabelIsTheTruncatedPercentage) {
  struct Case {
    float progress;
    const char* label;
  };
  // 0.999 must stay at 99%, so 100% shows only for a finished load. 0.29f is stored just under
  // 0.29: multiplied by 100 in double it truncates to 28, while the float product rounds to 29
  // first, and 29% is what is expected.
  const Case cases[] = {{0.f, "0%"},   {0.005f, "0%"},  {0.573f, "57%"}, {0.29f, "29%"},
                        {0.9f, "90%"}, {0.999f, "99%"}, {1.f, "100%"}};
  for (const Case& c : cases) EXPECT_EQ(LoadingManager::PercentLabel(c.progress), c.label) << c.progress;
}

constexpr int kSlowScene = 40;

// A scene whose build reports 0.573 of the load at one step.
eng::SceneBuild BuildSlowScene(eng::Scene&) {
  // The load's progress is 0.9 of what the build yields: 0.1 gives 9%, 0.573 / 0.9 gives 57.3%,
  // and 0.8 gives 72%. The division is there to land on a value with a fraction, which tells the
  // truncated label from the untruncated bar.
  for (float p : {0.1f, 0.573f / 0.9f, 0.8f}) co_yield p;
  eng::GameObject::Create("Slow scene root");
}

TEST(LoadingScreen, ShowsTheProgressOfTheRunStatesSceneAndSwitchesToIt) {
  testing_support::GameFixture f;
  f.runtime().scenes().Register(kSlowScene, "Slow", BuildSlowScene);
  game::GlobalManager::Instance()->gameScenebuildIndex = kSlowScene;
  f.LoadScene(game::kLoadingScene);
  auto* manager = f.Find<LoadingManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->loadingSlider && manager->loadingText && manager->SpinnerImg && manager->tipText);
  EXPECT_FLOAT_EQ(manager->loadingSlider->maxValue(), 100);

  std::vector<std::string> labels;
  f.StepFrames(1);  // the scene starts: a tip, the load begins
  EXPECT_FALSE(manager->tipText->text.empty()) << "a tip is shown";
  labels.push_back(manager->loadingText->text);
  // Stays at -1 if no frame shows 57%, so the check on the bar then fails too.
  float barAt57 = -1;
  // The limit of 30 frames ends the test if the switch never happens.
  for (int frame = 0; frame < 30 && f.runtime().scenes().activeScene()->buildIndex() == game::kLoadingScene; ++frame) {
    f.StepFrames(1);
    // Looked up again after each step, because the step may have switched scenes and taken the old
    // manager with it.
    auto* m = f.Find<LoadingManager>();
    if (!m) break;
    labels.push_back(m->loadingText->text);
    if (labels.back() == "57%") barAt57 = m->loadingSlider->value();
  }
  EXPECT_EQ(f.runtime().scenes().activeScene()->buildIndex(), kSlowScene);
  EXPECT_NE(f.FindObject("Slow scene root"), nullptr);
  ASSERT_FALSE(labels.empty());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "57%"), labels.end());
  EXPECT_NEAR(barAt57, 57.3f, 1e-3f) << "the bar takes the percentage untruncated";
  EXPECT_NE(std::find(labels.begin(), labels.end(), "9%"), labels.end()) << "0.1 of the build is 9% of the load";
}

TEST(LoadingScreen, SpinnerTurnsClockwiseAtItsSpeed) {
  testing_support::GameFixture f;
  f.runtime().scenes().Register(kSlowScene, "Never", [](eng::Scene&) -> eng::SceneBuild {
    // The build is suspended at each yield, so the endless loop does not block the frame; the load
    // just never completes.
    for (;;) co_yield 0.5f;  // keeps the loading screen up
  });
  game::GlobalManager::Instance()->gameScenebuildIndex = kSlowScene;
  f.LoadScene(game::kLoadingScene);
  auto* m = f.Find<LoadingManager>();
  ASSERT_NE(m, nullptr);
  f.StepFrames(30);
  float expected = 30 * f.frameTime() * m->spinSpeed;
  EXPECT_NEAR(m->t, expected, 1e-3f);
  // A negative turn about z is clockwise on the screen, hence the minus sign.
  eng::quat want = eng::EulerToQuat({0, 0, -expected});
  EXPECT_LT(eng::QuatAngle(m->SpinnerImg->transform()->localRotation(), want), 0.05f);
}

TEST(LoadingScreen, WithoutARunStateItLogsAndGoesToTheMenu) {
  testing_support::FixtureOptions o;
  // Leaves out the object that carries the scene to load, so the manager has no target to read.
  o.runObjects = false;
  testing_support::GameFixture f(o);
  f.LoadScene(game::kLoadingScene);
  f.StepFrames(5);
  EXPECT_TRUE(f.log().Contains("LoadingManager: there is no run state; loading the menu", eng::LogLevel::Error));
  EXPECT_EQ(f.runtime().scenes().activeScene()->buildIndex(), game::kMenuScene);
}

}  // namespace

namespace {

TEST(LoadingScreen, BannerIsRequestedOnlyOutsideMissions) {
  // Each mode gets a new fixture, so the log line and banner of mode 0 cannot be seen by the check
  // for mode 1.
  for (int mode : {0, 1}) {
    testing_support::GameFixture f;
    f.runtime().scenes().Register(kSlowScene, "Never", [](eng::Scene&) -> eng::SceneBuild {
      for (;;) co_yield 0.5f;
    });
    auto* ads = eng::GameObject::Create("AdsManager")->AddComponent<game::AdsManager>();
    // The ads object gets a frame before the loading scene comes in. It is read again after the
    // load, so it has to outlive the scene change.
    f.StepFrames(1);
    game::GlobalManager::Instance()->gameplayMode = mode;
    game::GlobalManager::Instance()->gameScenebuildIndex = kSlowScene;
    f.LoadScene(game::kLoadingScene);
    f.StepFrames(3);
    EXPECT_EQ(ads->_bannerView != nullptr, mode == 0) << "gameplayMode " << mode;
    EXPECT_EQ(f.log().ContainsText("Loading banner ad."), mode == 0) << "gameplayMode " << mode;
  }
}

}  // namespace
