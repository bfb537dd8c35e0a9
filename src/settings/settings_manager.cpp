/*
 * Carries settings between the preferences store, the screen's widgets and the running game.
 * InitSettings reads the stored values into the widgets, while the On...Change handlers go the
 * other way, writing a value to the store and, for graphics and the frame counter, applying it
 * too. The pages are separate from this: CollectTabs gathers them once from the root's children,
 * and OnTabChange then keeps one of them active.
 */
#include "settings/settings_manager.h"

#include <cmath>

#include "localization/localization_manager.h"
#include "music/sound_player.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "playerdata/constants.h"
#include "settings/graphics_quality.h"
#include "settings/tab_a.h"

namespace game {

using eng::PrefsStore;

namespace {
// The folder's place is this machine's real music folder, the one the music
// player scans, not a phone's.
constexpr const char* kMusicInfoFormat =
    "Supported Type - .mp3\n\nLocation - {0} \n\nMove your favourite music to the location(mentioned above) to play "
    "during gameplay. Only supported type(mentioned above) can be played.";
}  // namespace

std::string SettingsManager::MusicInfo() {
  return LocalizeFormat("SETTINGS_MUSIC_INFO", kMusicInfoFormat, SoundPlayer::MusicFolder());
}

// Start, OnEnable and OnTabChange each call this first, so whichever runs earliest finds the pages
// ready. The flag is set only once a root exists, so a call made before the root is assigned does
// nothing and a later one still collects.
void SettingsManager::CollectTabs() {
  if (tabsCollected_ || !settingsTabRoot) return;
  tabsCollected_ = true;
  settingTabs.clear();
  for (int i = 0; i < settingsTabRoot->childCount(); ++i)
    settingTabs.push_back(settingsTabRoot->GetChild(i)->gameObject());
  // Hide every page before showing the chosen one, whatever state the scene left them in. If
  // settingTabIndex is outside the list, all pages stay hidden until OnTabChange picks a valid
  // one.
  for (auto& tab : settingTabs)
    if (tab) tab->SetActive(false);
  if (settingTabIndex >= 0 && settingTabIndex < static_cast<int>(settingTabs.size()) && settingTabs[settingTabIndex])
    settingTabs[settingTabIndex]->SetActive(true);
}

void SettingsManager::Start() {
  CollectTabs();
  OnLanguageChanged();
}

// The text has the folder name filled in, so it must be built again for each language instead of
// being looked up by key alone.
void SettingsManager::OnLanguageChanged() {
  if (musicInfoText) musicInfoText->text = MusicInfo();
}

void SettingsManager::OnEnable() {
  CollectTabs();
  InitSettings();
}

void SettingsManager::OnTabChange(int value) {
  CollectTabs();
  const int n = static_cast<int>(settingTabs.size());
  // Ignored before anything is hidden, so a bad index leaves the current page up: with 3 pages, 3
  // and -1 both stop here.
  if (value < 0 || value >= n) return;
  // The old index needs its own range check because settingTabIndex is public. Hiding comes before
  // showing, so choosing the page already shown leaves it visible.
  if (settingTabIndex >= 0 && settingTabIndex < n && settingTabs[settingTabIndex])
    settingTabs[settingTabIndex]->SetActive(false);
  settingTabIndex = value;
  if (settingTabs[value]) settingTabs[value]->SetActive(true);
}

void SettingsManager::OnControlsModeChange(int value) { PrefsStore::SetInt(Constants::VEHICLE_CONTROLS_MODE, value); }

void SettingsManager::OnGraphicsResolutionChange(float value) {
  PrefsStore::SetFloat(keys::GraphicsResolution, value);
  GraphicsQuality::SetResolutionScale(value);
}

void SettingsManager::OnGraphicsQualityChange(int value) {
  PrefsStore::SetInt(Constants::graphicsQualityKey, value);
  GraphicsQuality::SetShaderQuality(value);
}

void SettingsManager::OnTextureQualityChange(int value) {
  PrefsStore::SetInt(keys::TextureQuality, value);
  GraphicsQuality::SetTextureQuality(value);
}

void SettingsManager::OnShadowQualityChange(int value) {
  PrefsStore::SetInt(keys::ShadowQuality, value);
  GraphicsQuality::SetShadowsMode(value);
}

void SettingsManager::OnFpsTargetChange(int value) {
  PrefsStore::SetInt(keys::FpsTarget, value);
  GraphicsQuality::FpsTarget(value);
}

void SettingsManager::OnMusicVolumeChange(float value) { PrefsStore::SetFloat(Constants::MusicVolumeKey, value); }
void SettingsManager::OnSfxVolumeChange(float value) { PrefsStore::SetFloat(keys::SfxVolume, value); }

void SettingsManager::OnShowFpsChange(int value) {
  PrefsStore::SetInt(keys::ShowFpsUi, value);
  if (showFpsText) showFpsText->gameObject()->SetActive(value != 0);
}

void SettingsManager::OnLanguageChange(int value) {
  // Nothing is stored here: without a manager the choice is dropped, and choosing the current
  // language does not apply it again.
  if (LocalizationManager* m = LocalizationManager::Instance(); m && m->currentLanguage() != value)
    m->ApplyLanguage(value);
}

void SettingsManager::PrivacyPolicy() {
  if (openPrivacyPolicy) openPrivacyPolicy();
}

// TAB_A::SetValue returns early when the index equals its value, so a selector still at its
// initial 0 fires nothing for a stored 0. With an empty store, graphicsQuality goes from 0 to 2
// and raises its event, while shadowQuality stays at 0 silently. A stored index beyond the buttons
// is logged by TAB_A and the highlight stays put.
void SettingsManager::InitSettings() {
  if (generalTab) generalTab->SetValue(PrefsStore::GetInt(Constants::VEHICLE_CONTROLS_MODE, 0));
  if (resolutionScaleSlider) resolutionScaleSlider->SetValue(PrefsStore::GetFloat(keys::GraphicsResolution, 70));
  if (graphicsQuality) graphicsQuality->SetValue(PrefsStore::GetInt(Constants::graphicsQualityKey, 2));
  if (textureQuality) textureQuality->SetValue(PrefsStore::GetInt(keys::TextureQuality, 1));
  if (shadowQuality) shadowQuality->SetValue(PrefsStore::GetInt(keys::ShadowQuality, 0));
  if (fpsTargetTab) fpsTargetTab->SetValue(PrefsStore::GetInt(keys::FpsTarget, 2));
  if (musicVolumeSlider) musicVolumeSlider->SetValue(PrefsStore::GetFloat(Constants::MusicVolumeKey, 1));
  if (sfxVolumeSlider) sfxVolumeSlider->SetValue(PrefsStore::GetFloat(keys::SfxVolume, 1));
  if (showFpsTab) showFpsTab->SetValue(PrefsStore::GetInt(keys::ShowFpsUi, 0));
  if (languageTab) languageTab->SetValue(LocalizationManager::StoredLanguage());
}

}  // namespace game
