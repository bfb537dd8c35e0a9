// The fade cover: untouched for the scene's first 0.8 seconds, uncovered in
// 0.3 seconds; covering before a load takes 0.2 seconds and holds 1 second.

#include <gtest/gtest.h>

#include "gameflow/smooth_scene_transition.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"

namespace {
namespace b = eng::ui::build;
using game::SmoothSceneTransition;

constexpr int kFadeScene = 41;

struct FadeWorld {
  testing_support::GameFixture f;
  FadeWorld(bool fadeIn, float startAlpha) {
    f.runtime().scenes().Register(kFadeScene, "Fade", [fadeIn, startAlpha](eng::Scene&) -> eng::SceneBuild {
      b::Node canvas = b::Canvas("FadeCanvas", 100);
      b::Node cover = b::Fill(canvas, "Fader", {0.1f, 0.2f, 0.3f, startAlpha});
      cover.go->AddComponent<SmoothSceneTransition>()->fadeInOnLoad = fadeIn;
      co_return;
    });
    f.LoadScene(kFadeScene);
    f.StepFrames(1);  // the scene starts; the fader takes its image
  }
  SmoothSceneTransition* fader() { return f.Find<SmoothSceneTransition>(); }
  eng::ui::Image* image() { return fader()->faderImage.get(); }
  float alpha() { return image()->color.a; }
  // Steps whole frames until `seconds` of scene time have passed.
  void RunTo(float seconds) {
    while (eng::Time::timeSinceLevelLoad() < seconds - 1e-4f) f.StepFrames(1);
  }
};

TEST(Fader, FadeInWaitsForTheSceneToSettleThenUncoversIn03Seconds) {
  FadeWorld w(true, 0.7f);  // the scene gives the cover 0.7
  ASSERT_TRUE(w.image());
  w.RunTo(0.78f);
  EXPECT_FLOAT_EQ(w.alpha(), 0.7f) << "nothing changes before 0.8 s";
  EXPECT_TRUE(w.image()->enabled());
  w.RunTo(0.8f + 0.15f + 0.01f);
  // Halfway through the 0.3 s fade, give or take the frame that crosses 0.8 s.
  EXPECT_NEAR(w.alpha(), 1.f - (eng::Time::timeSinceLevelLoad() - 0.8f) / 0.3f, 0.06f);
  EXPECT_EQ(w.image()->color.r, 0.1f) << "the colour is kept";
  w.RunTo(0.8f + 0.3f + 0.05f);
  EXPECT_FLOAT_EQ(w.alpha(), 0.f);
  EXPECT_FALSE(w.image()->enabled()) << "the cover goes away and stops swallowing taps";
}

TEST(Fader, FadeInOnASceneAlreadyUpRunsAtOnce) {
  FadeWorld w(false, 1.f);
  w.RunTo(2.f);
  w.fader()->FadeInScene();
  w.f.StepSeconds(0.15f);
  EXPECT_LT(w.alpha(), 0.6f);
  w.f.StepSeconds(0.2f);
  EXPECT_FALSE(w.image()->enabled());
}

TEST(Fader, SmoothLoadSceneCoversHoldsThenLoads) {
  FadeWorld w(false, 0.f);
  w.RunTo(1.f);
  w.fader()->SmoothLoadScene(game::kDrivingScene);
  EXPECT_TRUE(w.image()->enabled());
  double start = eng::Time::time();
  auto since = [&] { return eng::Time::time() - start; };
  auto active = [&] { return w.f.runtime().scenes().activeScene()->buildIndex(); };
  while (since() < 0.1) w.f.StepFrames(1);
  EXPECT_NEAR(w.alpha(), 0.5f, 0.1f);
  while (since() < 0.21) w.f.StepFrames(1);
  EXPECT_FLOAT_EQ(w.alpha(), 1.f);
  while (since() < 1.1) w.f.StepFrames(1);
  EXPECT_EQ(active(), kFadeScene) << "held for a second before loading";
  EXPECT_FLOAT_EQ(w.alpha(), 1.f);
  while (since() < 1.35 && active() == kFadeScene) w.f.StepFrames(1);
  EXPECT_EQ(active(), game::kDrivingScene);
  EXPECT_NEAR(since(), 1.2, 0.05);
}

}  // namespace
