// The settings screen in the garage: a fresh install's values stored and
// applied, every change stored at once, pages, the frame counter, the music
// folder's information and the language choice.

#include <gtest/gtest.h>

#include "garage/menu_manager.h"
#include "localization/localization_manager.h"
#include "music/sound_player.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "playerdata/constants.h"
#include "settings/fps_counter_text_mesh.h"
#include "settings/settings_manager.h"
#include "settings/tab_a.h"
#include "support/game_fixture.h"

using namespace game;
using eng::PrefsStore;
using testing_support::GameFixture;

namespace {

// Loads the garage and lets it run two frames before looking anything up. The settings pointer is
// borrowed from the menu, so it serves only while this garage stays loaded, and it stays null when
// no menu was found.
struct Garage {
  GameFixture game;
  MenuManager* menu = nullptr;
  SettingsManager* settings = nullptr;
  Garage() {
    game.LoadScene(0);
    game.StepFrames(2);
    menu = game.Find<MenuManager>();
    settings = menu ? menu->settingsManager.get() : nullptr;
  }
  // Screen 11 is the one with the settings; the two frames let the switch take effect.
  void Open() {
    menu->ChangeScreen(11);
    game.StepFrames(2);
  }
};

// True while the shader keyword is switched on globally, which is how the tests see the graphics
// quality that was really applied.
bool Keyword(const char* k) {
  for (const std::string& on : eng::Shader::enabledGlobalKeywords())
    if (on == k) return true;
  return false;
}

}  // namespace

TEST(SettingsManager, AFreshInstallStoresAndAppliesTheScreensDefaults) {
  Garage g;
  ASSERT_NE(g.settings, nullptr);
  // Stored at garage start, so the renderer and the screen agree from the first frame.
  EXPECT_EQ(PrefsStore::GetInt(Constants::graphicsQualityKey, -1), 2);
  // The fallback -1 equals none of the expected values, so each of these checks proves that a
  // value was written, not that a default was handed back.
  EXPECT_EQ(PrefsStore::GetInt(keys::TextureQuality, -1), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::ShadowQuality, -1), 0);
  EXPECT_EQ(PrefsStore::GetInt(keys::FpsTarget, -1), 2);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(keys::GraphicsResolution, -1), 70);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(Constants::MusicVolumeKey, -1), 1);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(keys::SfxVolume, -1), 1);
  EXPECT_EQ(PrefsStore::GetInt(keys::ShowFpsUi, -1), 0);
  EXPECT_TRUE(Keyword("_SHADE_HIGH"));
  EXPECT_FALSE(Keyword("_SHADE_MID"));
  // From here on the stored choices are compared with what the engine runs with: shadow choice 0
  // is no shadows, frame rate choice 2 is 60, and a resolution of 70 percent is a scale of 0.7.
  EXPECT_EQ(eng::QualitySettings::shadows, eng::ShadowQuality::Disable);
  EXPECT_EQ(eng::QualitySettings::targetFrameRate, 60);
  EXPECT_FLOAT_EQ(eng::QualitySettings::renderScale, 0.7f);
  g.Open();
  // Opening the screen must show the stored values and not put others in their place.
  EXPECT_EQ(g.settings->graphicsQuality->value, 2);
  EXPECT_EQ(g.settings->shadowQuality->value, 0);
  EXPECT_FLOAT_EQ(g.settings->resolutionScaleSlider->value(), 70);
}

TEST(SettingsManager, ChangesAreStoredAndAppliedAtOnceAndShownAgainLater) {
  Garage g;
  g.Open();
  // OnTabSelected and SetValue stand in for the player's taps and drags. No frame is stepped
  // before the checks, so storing and applying have to happen inside these calls.
  g.settings->shadowQuality->OnTabSelected(2);
  g.settings->graphicsQuality->OnTabSelected(0);
  g.settings->fpsTargetTab->OnTabSelected(3);
  g.settings->resolutionScaleSlider->SetValue(50);
  g.settings->musicVolumeSlider->SetValue(0.25f);
  g.settings->generalTab->OnTabSelected(3);
  EXPECT_EQ(PrefsStore::GetInt(keys::ShadowQuality, -1), 2);
  // One shadow choice sets three engine values together: choice 2 means all shadows, medium
  // resolution and a distance of 20.
  EXPECT_EQ(eng::QualitySettings::shadows, eng::ShadowQuality::All);
  EXPECT_EQ(eng::QualitySettings::shadowResolution, eng::ShadowResolution::Medium);
  EXPECT_FLOAT_EQ(eng::QualitySettings::shadowDistance, 20);
  EXPECT_FALSE(Keyword("_SHADE_HIGH"));
  // The tab stores an index, not a rate: choice 3 stands for 300 frames per second.
  EXPECT_EQ(eng::QualitySettings::targetFrameRate, 300);
  EXPECT_FLOAT_EQ(eng::QualitySettings::renderScale, 0.5f);
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(Constants::MusicVolumeKey, -1), 0.25f);
  EXPECT_EQ(PrefsStore::GetInt(Constants::VEHICLE_CONTROLS_MODE, -1), 3);

  // The next garage (a restart) shows and applies what was stored.
  g.game.ReopenPrefs();
  // The engine setting outlives the scene, so it is moved away from the stored choice first. The
  // check after the reload then passes only if the new garage applied the stored value.
  eng::QualitySettings::shadows = eng::ShadowQuality::Disable;
  g.game.LoadScene(0);
  g.game.StepFrames(2);
  // Looked up again because g.settings belonged to the garage that was just replaced.
  auto* settings = g.game.Find<MenuManager>()->settingsManager.get();
  EXPECT_EQ(eng::QualitySettings::shadows, eng::ShadowQuality::All);
  EXPECT_EQ(settings->shadowQuality->value, 2);
  EXPECT_EQ(settings->generalTab->value, 3);
  EXPECT_FLOAT_EQ(settings->musicVolumeSlider->value(), 0.25f);
}

TEST(SettingsManager, PagesFrameCounterMusicFolderAndLanguage) {
  Garage g;
  g.Open();
  SettingsManager* s = g.settings;
  ASSERT_EQ(s->settingTabs.size(), 6u);
  // Lists the indices of all active pages, so comparing with a one-element vector also proves that
  // every other page is hidden.
  auto shown = [&] {
    std::vector<int> on;
    for (size_t i = 0; i < s->settingTabs.size(); ++i)
      if (s->settingTabs[i]->activeSelf()) on.push_back(static_cast<int>(i));
    return on;
  };
  EXPECT_EQ(shown(), std::vector<int>{0});
  s->OnTabChange(3);
  EXPECT_EQ(shown(), std::vector<int>{3});
  s->OnTabChange(9);  // no such page: nothing changes
  EXPECT_EQ(shown(), std::vector<int>{3});

  // The information names the folder the music player scans.
  EXPECT_NE(s->musicInfoText->text.find(SoundPlayer::MusicFolder()), std::string::npos) << s->musicInfoText->text;
  // rfind with position 0 tests for a prefix: it returns 0 only when the text begins with the
  // given words.
  EXPECT_EQ(s->musicInfoText->text.rfind("Supported Type - .mp3\n\nLocation - ", 0), 0u);

  // The frame counter: hidden, shown by the choice, counting real frames.
  ASSERT_TRUE(s->showFpsText);
  EXPECT_FALSE(s->showFpsText->gameObject()->activeSelf());
  s->showFpsTab->OnTabSelected(1);
  EXPECT_TRUE(s->showFpsText->gameObject()->activeSelf());
  // 1.1 seconds are 66 frames of 1/60 second, enough for the counter to show a reading, which the
  // fixed frame time makes exactly 60.
  g.game.StepSeconds(1.1f);
  EXPECT_EQ(s->showFpsText->text, "60 FPS");

  // Besides switching and storing the language, the choice must rewrite the information text at
  // once: no frame passes before its Hindi beginning is checked.
  s->languageTab->OnTabSelected(1);
  EXPECT_EQ(LocalizationManager::Instance()->currentLanguage(), 1);
  EXPECT_EQ(PrefsStore::GetInt(kLanguageKey, -1), 1);
  EXPECT_EQ(s->musicInfoText->text.rfind("समर्थित", 0), 0u);
}
