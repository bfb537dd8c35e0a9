// The player's graphics options: each table, out-of-range values, the
// stored options at start, and that no scene load overrides them.

#include "settings/graphics_quality.h"

#include <gtest/gtest.h>

#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "playerdata/constants.h"
#include "scenes/content_viewer_scene.h"
#include "scenes/render_test_scene.h"
#include "scenes/scene_ids.h"
#include "scenes/test_drive_scene.h"
#include "support/game_fixture.h"

using eng::QualitySettings;
using eng::ShadowQuality;
using eng::ShadowResolution;
using game::GraphicsQuality;

// Calls the GraphicsQuality setters and reads the outcome from QualitySettings and the shader
// keywords, which are global and keep their values between calls. That is what makes ignored
// values visible: after an out-of-range call, the state of the last valid one must still stand.
// ApplyStored takes the same options from PrefsStore, and the last test loads scene after scene to
// see that the choice holds.
TEST(GraphicsQuality, ShadowModesFollowTheTableAndIgnoreOtherValues) {
  struct Case {
    int value;
    ShadowQuality shadows;
    ShadowResolution resolution;
    float distance;
  };
  for (const Case& c : {Case{0, ShadowQuality::Disable, ShadowResolution::Low, 10},
                        Case{1, ShadowQuality::HardOnly, ShadowResolution::Low, 15},
                        Case{2, ShadowQuality::All, ShadowResolution::Medium, 20}}) {
    GraphicsQuality::SetShadowsMode(c.value);
    EXPECT_EQ(QualitySettings::shadows, c.shadows) << c.value;
    EXPECT_EQ(QualitySettings::shadowResolution, c.resolution) << c.value;
    EXPECT_EQ(QualitySettings::shadowDistance, c.distance) << c.value;
  }
  // The last valid mode was 2, so its values must remain. Clamping -1 to 0 would show up as
  // Disable with distance 10.
  for (int outside : {-1, 3, 99}) {
    GraphicsQuality::SetShadowsMode(outside);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::All) << outside;
    EXPECT_EQ(QualitySettings::shadowDistance, 20) << outside;
  }
}

TEST(GraphicsQuality, ShadingTextureFrameRateAndResolutionTables) {
  GraphicsQuality::SetShaderQuality(3);
  EXPECT_TRUE(eng::Shader::IsKeywordEnabled("_SHADE_VHIGH"));
  // Moving from 3 to 1 checks that the old keyword is switched off, so two shading levels are not
  // on together.
  GraphicsQuality::SetShaderQuality(1);
  EXPECT_TRUE(eng::Shader::IsKeywordEnabled("_SHADE_MID"));
  EXPECT_FALSE(eng::Shader::IsKeywordEnabled("_SHADE_VHIGH"));
  // The lowest level has no keyword of its own; it is the state with all three off.
  GraphicsQuality::SetShaderQuality(0);
  for (const char* k : {"_SHADE_MID", "_SHADE_HIGH", "_SHADE_VHIGH"}) EXPECT_FALSE(eng::Shader::IsKeywordEnabled(k));
  GraphicsQuality::SetShaderQuality(4);  // ignored
  EXPECT_FALSE(eng::Shader::IsKeywordEnabled("_SHADE_HIGH"));

  GraphicsQuality::SetTextureQuality(0);
  EXPECT_EQ(QualitySettings::globalTextureMipmapLimit(), 2);
  // Had 3 been accepted or clamped to the nearest valid value, the limit of 2 set by value 0 would
  // be expected to change.
  GraphicsQuality::SetTextureQuality(3);  // ignored
  EXPECT_EQ(QualitySettings::globalTextureMipmapLimit(), 2);

  // Only the first pair spells out its type; the others take it from there.
  for (auto [value, fps] : {std::pair{0, 30}, {1, 40}, {2, 60}, {3, 300}}) {
    GraphicsQuality::FpsTarget(value);
    EXPECT_EQ(QualitySettings::targetFrameRate, fps);
  }
  // Whole percent only: 85.9 is cut to 85 and gives 0.85, not 0.859 or 0.86.
  GraphicsQuality::SetResolutionScale(85.9f);
  EXPECT_FLOAT_EQ(QualitySettings::renderScale, 0.85f);
}

TEST(GraphicsQuality, StoredOptionsApplyAtStartAndMissingOnesKeepTheDefaults) {
  GraphicsQuality::ApplyStored();  // nothing stored
  EXPECT_TRUE(eng::Shader::IsKeywordEnabled("_SHADE_HIGH"));
  EXPECT_EQ(QualitySettings::shadows, ShadowQuality::All);
  // 40 is in no row of the shadow table, whose largest distance is 20, so the default is not the
  // same as choosing mode 2.
  EXPECT_EQ(QualitySettings::shadowDistance, 40);
  EXPECT_EQ(QualitySettings::targetFrameRate, 60);

  // Mode 1 and frame rate option 0 differ from the defaults seen above, so each check below shows
  // that a stored value was applied.
  eng::PrefsStore::SetInt(game::keys::ShadowQuality, 1);
  eng::PrefsStore::SetInt(game::keys::FpsTarget, 0);
  eng::PrefsStore::SetFloat(game::keys::GraphicsResolution, 50);
  GraphicsQuality::ApplyStored();
  EXPECT_EQ(QualitySettings::shadows, ShadowQuality::HardOnly);
  EXPECT_EQ(QualitySettings::shadowDistance, 15);
  EXPECT_EQ(QualitySettings::targetFrameRate, 30);
  EXPECT_FLOAT_EQ(QualitySettings::renderScale, 0.5f);
}

TEST(GraphicsQuality, TheChosenShadowsSurviveEverySceneLoad) {
  // Default options here, unlike the bare fixtures elsewhere, because the loop loads the game's
  // own scenes.
  testing_support::GameFixture game;
  // The player's choice, as the settings screen stores and applies it; the
  // garage shows (and so re-applies) the stored options when it starts.
  eng::PrefsStore::SetInt(game::keys::ShadowQuality, 1);
  // Quality 1 stands for _SHADE_MID, while the default is _SHADE_HIGH, so a scene that fell back
  // to the default would fail both keyword checks.
  eng::PrefsStore::SetInt(game::Constants::graphicsQualityKey, 1);
  GraphicsQuality::ApplyStored();
  // The casts bring all the scene ids to int, as a braced list needs a single type.
  for (int scene : {int(game::kMenuScene), game::kContentViewerScene, game::kTestDriveScene, game::kRenderTestScene,
                    int(game::kTochanScene), int(game::kDrivingScene)}) {
    game.LoadScene(scene);
    // Two frames give the scene's objects time to start and update, where an override could
    // otherwise appear after the check.
    game.StepFrames(2);
    EXPECT_EQ(QualitySettings::shadows, ShadowQuality::HardOnly) << "scene " << scene;
    EXPECT_EQ(QualitySettings::shadowResolution, ShadowResolution::Low) << "scene " << scene;
    // Mode 1 has distance 15, which tells it apart from both the default 40 and the 20 of mode 2.
    EXPECT_EQ(QualitySettings::shadowDistance, 15) << "scene " << scene;
    EXPECT_TRUE(eng::Shader::IsKeywordEnabled("_SHADE_MID")) << "scene " << scene;
    EXPECT_FALSE(eng::Shader::IsKeywordEnabled("_SHADE_HIGH")) << "scene " << scene;
  }
}
