#pragma once
// The settings screen: pages chosen by a tab strip, and on them the controls
// layout, the graphics options (resolution, quality, textures, shadows,
// frame-rate target, frame counter), the volumes, the music folder's
// information, the language and the privacy policy. Every change is stored
// at once; graphics options are applied at once as well, volumes and the
// controls layout when a driving scene starts. InitSettings() shows the
// stored values (each selector that changes fires, so its value is stored
// and applied again); the garage runs it once when the menu starts.

#include <functional>
#include <string>
#include <vector>

#include "localization/language_listener.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class Transform;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

namespace game {

class TAB_A;

class SettingsManager final : public eng::Component, public LanguageListener {
 public:
  eng::Ref<eng::Transform> settingsTabRoot;  // its children are the pages
  eng::Ref<TAB_A> generalTab;                // controls layout 0..3
  eng::Ref<eng::ui::Slider> resolutionScaleSlider;
  eng::Ref<TAB_A> graphicsQuality, textureQuality, shadowQuality, fpsTargetTab;
  eng::Ref<eng::ui::Slider> musicVolumeSlider, sfxVolumeSlider;
  eng::Ref<TAB_A> showFpsTab;
  eng::Ref<eng::ui::Text> showFpsText;  // the menu's frame counter
  eng::Ref<eng::ui::Text> musicInfoTitleText, musicInfoText;
  eng::Ref<TAB_A> languageTab;  // the game's languages, in their own order
  std::vector<eng::Ref<eng::GameObject>> settingTabs;
  int settingTabIndex = 0;
  // Opens the privacy policy (the garage's outward link); tests replace it.
  std::function<void()> openPrivacyPolicy;

  void Start() override;
  void OnEnable() override;

  void OnTabChange(int value);
  void OnControlsModeChange(int value);
  void OnGraphicsResolutionChange(float value);
  void OnGraphicsQualityChange(int value);
  void OnTextureQualityChange(int value);
  void OnShadowQualityChange(int value);
  void OnFpsTargetChange(int value);
  void OnMusicVolumeChange(float value);
  void OnSfxVolumeChange(float value);
  void OnShowFpsChange(int value);
  void OnLanguageChange(int value);
  void PrivacyPolicy();

  void InitSettings();
  void OnLanguageChanged() override;  // the music information is composed here

  // The music information in the player's language, naming the folder the
  // music player really scans.
  static std::string MusicInfo();

 private:
  bool tabsCollected_ = false;
  void CollectTabs();
};

}  // namespace game
