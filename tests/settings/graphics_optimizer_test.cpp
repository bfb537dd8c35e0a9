// The resolution scale's image size and its log line, the old image dropped
// on every change, and the quality-driven keywords and detail objects.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "playerdata/constants.h"
#include "settings/auto_graphics.h"
#include "settings/auto_world_lod.h"
#include "settings/graphics_optimizer.h"
#include "support/game_fixture.h"

namespace {
using eng::PrefsStore;
using eng::Screen;
using eng::Shader;
using game::AutoGraphics;
using game::AutoWorldLod;
using game::GraphicsOptimizer;

// Gives the tests a bare fixture, without the game's scenes or run objects, in which they add a
// single graphics component to a new object. The pattern is to store the preference first, then
// add the component and step one frame, after which the render settings, shader keywords or active
// state show what it did. Screen size and shader keywords are global, so the tests set the
// starting state they need.
testing_support::FixtureOptions Empty() {
  testing_support::FixtureOptions o;
  o.gameScenes = false;
  o.runObjects = false;
  return o;
}

TEST(GraphicsOptimizer, ScaledSizeKeepsTheScreensShapeInWholePixels) {
  // The fraction is dropped: 1920 * 33 / 100 = 633.6 becomes 633 and 1080 * 33 / 100 = 356.4
  // becomes 356. Zero and negative percentages give 600 x 270, a quarter of 2400 x 1080, and 150
  // is held at full size.
  struct Case {
    int sw, sh, percent, w, h;
  } cases[] = {
      {2400, 1080, 70, 1680, 756}, {2400, 1080, 100, 2400, 1080},
      {1280, 720, 50, 640, 360},   {1920, 1080, 33, 633, 356},  // truncated, never rounded up
      {2400, 1080, 0, 600, 270},  // nothing or less: the smallest scale, not an empty image
      {2400, 1080, -40, 600, 270}, {2400, 1080, 150, 2400, 1080},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    GraphicsOptimizer::ScaledSize(c.sw, c.sh, c.percent, w, h);
    EXPECT_EQ(w, c.w) << c.sw << "x" << c.sh << " at " << c.percent;
    EXPECT_EQ(h, c.h) << c.sw << "x" << c.sh << " at " << c.percent;
  }
}

TEST(GraphicsOptimizer, EachScaleChangeDropsTheOldImageAndLogsTheNewSize) {
  testing_support::GameFixture game(Empty());
  Screen::SetSize(2400, 1080);
  eng::RenderSystem* renderer = eng::RenderSystem::Current();
  ASSERT_NE(renderer, nullptr);
  // Only the difference counts, as the renderer may already have released images before the test
  // begins.
  const int before = renderer->screenImageReleases();
  auto* go = eng::GameObject::Create("Main Camera");
  auto* optimizer = go->AddComponent<GraphicsOptimizer>();
  // Stored before the first frame, when the component reads it.
  PrefsStore::SetFloat(game::keys::GraphicsResolution, 70.9f);  // whole percent: 70
  game.StepFrames(1);
  EXPECT_TRUE(game.log().ContainsText("new Resolution 1680 x 756"));
  EXPECT_FLOAT_EQ(eng::QualitySettings::renderScale, 0.7f);
  int w = 0, h = 0;
  // This overload-like helper takes a fraction where GraphicsOptimizer takes a percentage. 0.7 has
  // no exact float form, so a truncated product could end at 1679; both ways must agree on 1680.
  eng::QualitySettings::ScaledSize(2400, 1080, eng::QualitySettings::renderScale, w, h);
  EXPECT_EQ(w, 1680);  // the renderer's image is the size logged
  EXPECT_EQ(h, 756);
  EXPECT_EQ(renderer->screenImageReleases(), before + 1);

  // No frame is stepped here: the log line and the release must happen within the call.
  optimizer->SetResolutionScale(100);
  EXPECT_TRUE(game.log().ContainsText("new Resolution 2400 x 1080"));
  EXPECT_EQ(renderer->screenImageReleases(), before + 2);
  // The screen size is shared, so it is put back for the tests that follow.
  Screen::SetSize(1280, 720);
}

TEST(AutoGraphics, QualityDecidesTheCheapShadingKeywords) {
  // With stored false no key is written and quality is ignored; the result must be the same as for
  // a stored 0.
  struct Case {
    bool stored;
    int quality;
    bool keywordsOn;  // expected, starting from the opposite
  } cases[] = {{false, 0, true}, {true, 0, true}, {true, 1, true}, {true, 2, false}};
  for (const Case& c : cases) {
    testing_support::GameFixture game(Empty());
    if (c.stored) PrefsStore::SetInt(game::Constants::graphicsQualityKey, c.quality);
    // Starting from the opposite state means the component has to change both keywords, so doing
    // nothing cannot pass.
    for (const char* k : {"_NORMAL_OFF", "_GLOSSYREFLECTIONS_OFF"})
      c.keywordsOn ? Shader::DisableKeyword(k) : Shader::EnableKeyword(k);
    eng::GameObject::Create("Camera")->AddComponent<AutoGraphics>();
    game.StepFrames(1);
    EXPECT_EQ(Shader::IsKeywordEnabled("_NORMAL_OFF"), c.keywordsOn) << c.stored << " " << c.quality;
    EXPECT_EQ(Shader::IsKeywordEnabled("_GLOSSYREFLECTIONS_OFF"), c.keywordsOn) << c.stored << " " << c.quality;
  }
}

TEST(AutoGraphics, VeryHighLeavesKeywordsAndDetailAsTheyWere) {
  // Both starting states are needed: a component that forced the keyword one way would still pass
  // with one of them.
  for (bool startOn : {false, true}) {
    testing_support::GameFixture game(Empty());
    PrefsStore::SetInt(game::Constants::graphicsQualityKey, 3);
    startOn ? Shader::EnableKeyword("_NORMAL_OFF") : Shader::DisableKeyword("_NORMAL_OFF");
    eng::GameObject::Create("Camera")->AddComponent<AutoGraphics>();
    auto* detail = eng::GameObject::Create("Grass");
    detail->AddComponent<AutoWorldLod>();
    game.StepFrames(1);
    EXPECT_EQ(Shader::IsKeywordEnabled("_NORMAL_OFF"), startOn);
    // Quality 3 must not hide the detail object, which was active when created.
    EXPECT_TRUE(detail->activeSelf());
  }
}

TEST(AutoWorldLod, DetailShownOnlyAtHighQuality) {
  // A missing key counts as the lowest quality, so detail is hidden. It stays hidden at 1 and
  // shows at 2.
  struct Case {
    bool stored;
    int quality;
    bool shown;
  } cases[] = {{false, 0, false}, {true, 0, false}, {true, 1, false}, {true, 2, true}};
  for (const Case& c : cases) {
    testing_support::GameFixture game(Empty());
    if (c.stored) PrefsStore::SetInt(game::Constants::graphicsQualityKey, c.quality);
    auto* detail = eng::GameObject::Create("Grass");
    detail->AddComponent<AutoWorldLod>();
    game.StepFrames(1);
    EXPECT_EQ(detail->activeSelf(), c.shown) << c.stored << " " << c.quality;
  }
}

}  // namespace
