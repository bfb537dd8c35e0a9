// The process-state reset puts every service back to a fresh start, so tests
// can share one process in any order.

#include "platform/core/process_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/assets.h"
#include "platform/core/job_system.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/text/glyph_atlas.h"
#include "platform/vehiclephysics/mobile_drive_buttons.h"

using namespace eng;

// Moves global settings of many services away from their fresh values, calls ResetProcessState and
// reads the values back. The second test looks only at the list of registered resets, to catch a
// service that the first does not touch. The order in the first test matters: a setting that
// already had its fresh value before the reset would pass without being reset.
TEST(ProcessState, ResetPutsEveryServiceBackToAFreshStart) {
  struct Thing {
    int n = 0;
  };
  Assets::Add<Thing>("thing", std::make_shared<Thing>());
  PrefsStore::SetInt("TOTAL_CURRENCY", 5);
  Paths::SetContentPath("/nowhere");
  // The values set here differ from the ones expected below: Disable against All, 5 against 40, 1
  // against 0.7.
  QualitySettings::shadows = ShadowQuality::Disable;
  QualitySettings::shadowDistance = 5;
  QualitySettings::renderScale = 1;
  RenderSettings::fog = true;
  TextureSettings::globalMipmapLimit = 2;
  Screen::SetSize(320, 200);
  Shader::EnableKeyword("_TEST_KEYWORD");
  MobileDriveButtons::SetTiltAxis(0.5f);
  JobSystem::SetInline(true);
  GlyphAtlas::Get().Clear();  // a new generation: a fresh atlas starts at 1
  // If the generation were still 1 here, finding 1 after the reset would prove nothing, so the
  // test stops.
  ASSERT_GT(GlyphAtlas::Get().generation(), 1u);

  ResetProcessState();

  EXPECT_FALSE(Assets::Has<Thing>("thing"));
  // The default of -1 differs from the stored 5 and from 0, so it can only mean that the key is
  // gone.
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", -1), -1);
  EXPECT_EQ(Paths::contentPath(), "");
  EXPECT_EQ(QualitySettings::shadows, ShadowQuality::All);
  EXPECT_EQ(QualitySettings::shadowDistance, 40);
  EXPECT_FLOAT_EQ(QualitySettings::renderScale, 0.7f);
  EXPECT_FALSE(RenderSettings::fog);
  EXPECT_EQ(TextureSettings::globalMipmapLimit, 0);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_FALSE(Shader::IsKeywordEnabled("_TEST_KEYWORD"));
  EXPECT_FALSE(JobSystem::isInline());
  EXPECT_EQ(GlyphAtlas::Get().generation(), 1u);
  EXPECT_EQ(MobileDriveButtons::tiltAxis(), 0.f);
}

TEST(ProcessState, EveryLinkedServiceRegistersItsReset) {
  // The services this binary links must all be on the list; a missing one
  // would leak between tests.
  const auto names = ProcessState::names();
  // The check runs one way: a name missing from the registered list fails, while further
  // registered services are accepted.
  for (const char* name : {"quit request and headless flag", "input", "screen", "world-space text rasteriser",
                           "UI batch", "shader registry and keywords", "glyph atlas", "shaped-text cache", "UI sprites",
                           "vehicle settings", "tilt axis", "render, quality and texture settings",
                           "sound recipes and synthesised clips", "shipped content cache", "card pictograms"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}
