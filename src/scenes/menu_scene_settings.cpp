// The garage's settings screen: a strip of page tabs over one panel, and on
// the pages the option rows, each a row of choices (one selector) or a
// slider with its value, wired to SettingsManager.

#include <cstdio>
#include <string>
#include <vector>

#include "garage/menu_manager.h"
#include "localization/localization_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_builder.h"
#include "scenes/controls_layout_ui.h"
#include "scenes/localized_ui.h"
#include "scenes/menu_scene.h"
#include "settings/settings_manager.h"
#include "settings/tab_a.h"

namespace game {
namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Kind;
using b::Node;
using b::Style;
using eng::vec2;
using eng::vec4;

// Looks the theme up on each call, so no copy of it is held here.
const eng::ui::Theme& T() { return eng::ui::Theme::Get(); }

constexpr float kTopBar = 150, kBottom = 40;
// With the insets of the page area set in BuildSettingsScreen, a page has 1560 - 40 = 1520 by 780
// - 150 = 630 to fill. Check the rows against that when adding one.
constexpr float kPanelWidth = 1560, kPanelHeight = 780;
// A row and its gap take 96 together, the step of the graphics page.
constexpr float kCaptionWidth = 420, kRowHeight = 80, kRowGap = 16;

// A selector's colours: the theme's chosen green, the plain panel blue.
TAB_A* MakeSelector(Node row) {
  // The callers put the buttons into the row before calling this, so the selector is added to a
  // row that already has its choices.
  auto* tab = row.go->AddComponent<TAB_A>();
  tab->selectedImgColor = T().selected;
  tab->unselectedImgColor = T().unselected;
  tab->selectedTextColor = vec4(1.f);
  tab->unselectedTextColor = T().textMuted;
  // Nothing is chosen until the stored value is shown, so that showing it
  // always stores and applies it (a fresh install's defaults included).
  tab->value = -1;
  return tab;
}

// Places the translated caption in the left column. The controls start where it ends, at 40 + 420
// = 460, so a wider caption column moves them along.
Node Caption(Node page, const std::string& name, const texts::Label& label, float y) {
  return Localized(b::Label(page, name, label.english, Style::Body().Bold().NoWrap().Fit()), label)
      .At(Anchor::TopLeft, {40, y})
      .Size(kCaptionWidth, kRowHeight);
}

// A caption and a row of choices that is one selector.
TAB_A* ChoiceRow(Node page, const std::string& name, const texts::Label& caption, float y,
                 const std::vector<texts::Label>& choices, float choiceWidth = 230) {
  Caption(page, name + "Caption", caption, y);
  // The width counts one gap per choice, one more than is needed: four choices of 230 get 984 and
  // use 968.
  Node row = b::Row(page, name, 16)
                 .At(Anchor::TopLeft, {40 + kCaptionWidth, y})
                 .Size(choices.size() * (choiceWidth + 16), kRowHeight);
  // The position in the list is the choice's value, and button i is named after the row with i
  // added. Reordering the choices therefore changes what a stored value means.
  for (size_t i = 0; i < choices.size(); ++i)
    Localized(b::Button(row, name + std::to_string(i), choices[i].english, Kind::Secondary), choices[i])
        .Size(choiceWidth, kRowHeight - 10)
        .Layout(choiceWidth, kRowHeight - 10);
  return MakeSelector(row);
}

// A caption, a slider and its value as a number.
eng::ui::Slider* SliderRow(Node page, const std::string& name, const texts::Label& caption, float y, float min,
                           float max, bool percent) {
  // The slider spans min to max and starts at min. With percent set, its values are percentages
  // already; without it they are fractions from 0 to 1.
  Caption(page, name + "Caption", caption, y);
  // The slider is 50 high beside a caption of 80. Lowering it by 18 puts its middle 43 below y,
  // close to the caption's middle at 40.
  Node slider =
      b::Slider(page, name, min, max, min, percent).At(Anchor::TopLeft, {40 + kCaptionWidth, y - 18}).Size(640, 50);
  // The slider ends at 460 + 640 = 1100 and the number starts at 1140. It is empty until the
  // slider first reports a value.
  Node value = b::Label(page, name + "Value", "", Style::Body().Bold().NoWrap())
                   .At(Anchor::TopLeft, {40 + kCaptionWidth + 680, y})
                   .Size(180, kRowHeight);
  auto* s = slider.Get<eng::ui::Slider>();
  // The listener holds a Ref and tests it before writing, so a change that arrives after the label
  // is gone does nothing.
  eng::Ref<eng::ui::Text> text = value.text();
  s->onValueChanged.AddListener([text, percent](float v) {
    if (!text) return;
    char buf[16];
    // A percentage is printed as it is, so 75 gives "75 %". A fraction is multiplied first, so 0.8
    // gives "80" with no sign. The buffer's size is passed along, which cuts a longer text short
    // instead of overrunning it.
    std::snprintf(buf, sizeof buf, percent ? "%.0f %%" : "%.0f", percent ? v : v * 100);
    text->text = buf;
  });
  return s;
}

Node Page(Node root, const std::string& name) { return b::Empty(root, name).Fill(); }

void BuildControlsPage(Node root, SettingsManager* s) {
  Node page = Page(root, "ControlsPage");
  Caption(page, "LayoutCaption", {"SETTINGS_CONTROLS_LAYOUT", "DRIVING CONTROLS"}, -30);
  // Four cards of 330 and three gaps of 26 make 1398. The same card size and gap are passed to
  // BuildControlsLayoutTab below, so change them in both places.
  Node cards = b::Empty(page, "Cards").At(Anchor::Top, {0, -130}).Size(4 * 330 + 3 * 26, 300);
  // The layout starts at its default (0), as the first start's choice does:
  // it is the player's to store, by choosing here or on the first start.
  s->generalTab = BuildControlsLayoutTab(cards, {330, 300}, 26);
}

void BuildGraphicsPage(Node root, SettingsManager* s) {
  Node page = Page(root, "GraphicsPage");
  float y = -20;
  // Returns the current y and moves it down for the following row: the comma operator lowers y
  // first, then the step is added back to give the old value. The calls yield -20, -116, -212 and
  // so on to -500. Each statement calls it once, so the rows keep the order of the code.
  auto next = [&y] { return y -= kRowHeight + kRowGap, y + kRowHeight + kRowGap; };
  // The range is in percent, so the handler bound later receives 25 to 100 and not a fraction.
  s->resolutionScaleSlider =
      SliderRow(page, "ResolutionSlider", {"SETTINGS_RESOLUTION", "RESOLUTION"}, next(), 25, 100, true);
  s->graphicsQuality = ChoiceRow(page, "GraphicsQuality", {"SETTINGS_QUALITY", "GRAPHICS"}, next(),
                                 {{"SETTINGS_LOW", "LOW"},
                                  {"SETTINGS_MEDIUM", "MEDIUM"},
                                  {"SETTINGS_HIGH", "HIGH"},
                                  {"SETTINGS_VERY_HIGH", "VERY HIGH"}});
  s->textureQuality = ChoiceRow(page, "TextureQuality", {"SETTINGS_TEXTURES", "TEXTURES"}, next(),
                                {{"SETTINGS_LOW", "LOW"}, {"SETTINGS_MEDIUM", "MEDIUM"}, {"SETTINGS_FULL", "FULL"}});
  s->shadowQuality = ChoiceRow(page, "ShadowQuality", {"SETTINGS_SHADOWS", "SHADOWS"}, next(),
                               {{"SETTINGS_OFF", "OFF"}, {"SETTINGS_HARD", "HARD"}, {"SETTINGS_SOFT", "SOFT"}});
  // The handler gets the position of the choice, not the frame rate: picking "60" sends 2 and
  // "MAX" sends 3.
  s->fpsTargetTab = ChoiceRow(
      page, "FpsTarget", {"SETTINGS_FPS_TARGET", "FRAME RATE"}, next(),
      {{"SETTINGS_FPS_30", "30"}, {"SETTINGS_FPS_40", "40"}, {"SETTINGS_FPS_60", "60"}, {"SETTINGS_FPS_MAX", "MAX"}});
  s->showFpsTab = ChoiceRow(page, "ShowFps", {"SETTINGS_SHOW_FPS", "FRAME COUNTER"}, next(),
                            {{"SETTINGS_OFF", "OFF"}, {"SETTINGS_ON", "ON"}});
}

void BuildSoundPage(Node root, SettingsManager* s) {
  Node page = Page(root, "SoundPage");
  // Both volumes run from 0 to 1 and are shown as 0 to 100.
  s->musicVolumeSlider = SliderRow(page, "MusicVolume", {"SETTINGS_MUSIC_VOLUME", "MUSIC"}, -40, 0, 1, false);
  s->sfxVolumeSlider = SliderRow(page, "SfxVolume", {"SETTINGS_SFX_VOLUME", "EFFECTS"}, -160, 0, 1, false);
  Localized(b::Label(page, "SoundNote", "Volumes take effect when you next drive.", Style::Muted().NoWrap()),
            "SETTINGS_SOUND_NOTE", "Volumes take effect when you next drive.")
      .At(Anchor::TopLeft, {40, -280})
      .Size(1200, 60);
}

void BuildMusicPage(Node root, SettingsManager* s) {
  Node page = Page(root, "MusicPage");
  Node title = Localized(b::Label(page, "MusicInfoTitle", "YOUR OWN MUSIC", Style::Heading().NoWrap()),
                         "SETTINGS_MUSIC_TITLE", "YOUR OWN MUSIC")
                   .At(Anchor::StretchTop, {0, -30})
                   .Height(80)
                   .Fill(40, kPanelHeight - 230, 40, 30);
  s->musicInfoTitleText = title.text();
  // Left empty here. The settings object gets this text and the title's, so both can be changed
  // after the page is built.
  Node info = b::Label(page, "MusicInfo", "", Style::Body().Align(eng::TextAnchor::UpperLeft)).Fill(40, 60, 40, 130);
  s->musicInfoText = info.text();
}

void BuildLanguagePage(Node root, SettingsManager* s) {
  Node page = Page(root, "LanguagePage");
  Caption(page, "LanguageCaption", {"SETTINGS_LANGUAGE", "LANGUAGE"}, -40);
  // Two buttons of 280 with a gap of 16 take 576 of these 600. The count comes from
  // kLanguageCount, so a third language would need a wider row.
  Node row = b::Row(page, "Languages", 16).At(Anchor::TopLeft, {40 + kCaptionWidth, -40}).Size(2 * 300, kRowHeight);
  // The names come straight from the table without Localized, so a language is listed under the
  // same name whichever one is active. Button i stands for kLanguages[i].
  for (int i = 0; i < kLanguageCount; ++i)
    b::Button(row, std::string("Language") + std::to_string(i), kLanguages[i].name, Kind::Secondary)
        .Size(280, kRowHeight - 10)
        .Layout(280, kRowHeight - 10);
  s->languageTab = MakeSelector(row);
}

void BuildAboutPage(Node root, SettingsManager* s) {
  Node page = Page(root, "AboutPage");
  b::Label(page, "Version", std::string("TRACTOR ") + TRACTOR_VERSION, Style::Heading().NoWrap())
      .At(Anchor::TopLeft, {40, -40})
      .Size(900, 80);
  Localized(b::Label(page, "AboutBody", "Your tractors, coins and progress are kept on this device.", Style::Body()),
            "SETTINGS_ABOUT_BODY", "Your tractors, coins and progress are kept on this device.")
      .At(Anchor::TopLeft, {40, -140})
      .Size(1300, 110);
  // The button's callback keeps a Ref and tests it on each tap, so it does not call a settings
  // object that has been destroyed.
  eng::Ref<SettingsManager> target = s;
  Localized(b::Button(page, "PrivacyPolicyButton", "PRIVACY POLICY", Kind::Primary, "lock"), "SETTINGS_PRIVACY_POLICY",
            "PRIVACY POLICY")
      .At(Anchor::TopLeft, {40, -290})
      .Size(520, T().buttonHeight)
      .OnClick([target] {
        if (target) target->PrivacyPolicy();
      });
}

}  // namespace

// Works in a fixed order: the SettingsManager is created first, the page builders then store their
// controls in its fields, and the handlers are attached last because that step reads those fields.
// A control must be stored by its page before it is bound here.
Node BuildSettingsScreen(Node canvas, MenuManager* m) {
  Node screen = b::Empty(canvas, "SettingsScreen").Fill(0, kBottom, 0, kTopBar);
  Localized(b::Label(screen, "Title", texts::kTitleSettings.english,
                     Style::Title().Align(eng::TextAnchor::MiddleCenter).NoWrap()),
            texts::kTitleSettings)
      .At(Anchor::Top, {0, 20})
      .Size(900, 100);
  Node panel = b::Panel(screen, "Panel").At(Anchor::Bottom, {0, 0}).Size(kPanelWidth, kPanelHeight);
  auto* s = screen.go->AddComponent<SettingsManager>();
  // The settings object does not know the menu; this callback is its way to the menu's own
  // PrivacyPolicy. It holds the plain pointer, so the menu must outlive the screen.
  s->openPrivacyPolicy = [m] { m->PrivacyPolicy(); };

  // The page tabs, in the pages' order.
  static const texts::Label kPages[] = {{"SETTINGS_PAGE_CONTROLS", "CONTROLS"}, {"SETTINGS_PAGE_GRAPHICS", "GRAPHICS"},
                                        {"SETTINGS_PAGE_SOUND", "SOUND"},       {"SETTINGS_PAGE_MUSIC", "MUSIC"},
                                        {"SETTINGS_PAGE_LANGUAGE", "LANGUAGE"}, {"SETTINGS_PAGE_ABOUT", "ABOUT"}};
  // Six tabs of 236 and five gaps of 12 come to 1476, which fits the 1500 of the row. A seventh
  // would not fit at this width.
  Node tabs = b::Row(panel, "PageTabs", 12).At(Anchor::Top, {0, -24}).Size(kPanelWidth - 60, 84);
  // The tab objects are named by their text keys, so changing a key renames the object too.
  for (const texts::Label& page : kPages)
    Localized(b::Button(tabs, std::string(page.key), page.english, Kind::Secondary), page)
        .Size(236, 76)
        .Layout(236, 76);
  // Set up by hand instead of through MakeSelector: the page tabs use the primary colours, and the
  // value keeps its default rather than -1.
  TAB_A* pageTab = tabs.go->AddComponent<TAB_A>();
  pageTab->selectedImgColor = T().primary;
  pageTab->unselectedImgColor = T().unselected;
  pageTab->selectedTextColor = T().primaryText;
  pageTab->unselectedTextColor = T().textMuted;
  eng::Ref<SettingsManager> target = s;
  // The tab's position is passed on as the page number, so the tabs and the pages must stay in the
  // same order.
  pageTab->onValueChanged.AddListener([target](int v) {
    if (target) target->OnTabChange(v);
  });

  // The tab row ends 24 + 84 = 108 below the panel's top, so the inset of 130 leaves 22 between
  // the tabs and the page.
  Node pages = b::Empty(panel, "Pages").Fill(20, 20, 20, 130);
  s->settingsTabRoot = pages.transform();
  // These calls create the pages as children of settingsTabRoot in the order of kPages: controls
  // is child 0 and about is child 5. A new page goes at the same place in both.
  BuildControlsPage(pages, s);
  BuildGraphicsPage(pages, s);
  BuildSoundPage(pages, s);
  BuildMusicPage(pages, s);
  BuildLanguagePage(pages, s);
  BuildAboutPage(pages, s);

  // Wraps a SettingsManager method as a listener. The parameter is auto, so one helper serves the
  // sliders' float and the selectors' int, and the Ref is tested before the call.
  auto bind = [target](auto&& handler) {
    return [target, handler](auto v) {
      if (target) (target.get()->*handler)(v);
    };
  };
  // Attached after the controls have their starting values, so building the screen neither applies
  // nor stores a setting. Values set from here on do reach the handlers.
  s->generalTab->onValueChanged.AddListener(bind(&SettingsManager::OnControlsModeChange));
  s->resolutionScaleSlider->onValueChanged.AddListener(bind(&SettingsManager::OnGraphicsResolutionChange));
  s->graphicsQuality->onValueChanged.AddListener(bind(&SettingsManager::OnGraphicsQualityChange));
  s->textureQuality->onValueChanged.AddListener(bind(&SettingsManager::OnTextureQualityChange));
  s->shadowQuality->onValueChanged.AddListener(bind(&SettingsManager::OnShadowQualityChange));
  s->fpsTargetTab->onValueChanged.AddListener(bind(&SettingsManager::OnFpsTargetChange));
  s->musicVolumeSlider->onValueChanged.AddListener(bind(&SettingsManager::OnMusicVolumeChange));
  s->sfxVolumeSlider->onValueChanged.AddListener(bind(&SettingsManager::OnSfxVolumeChange));
  s->showFpsTab->onValueChanged.AddListener(bind(&SettingsManager::OnShowFpsChange));
  s->languageTab->onValueChanged.AddListener(bind(&SettingsManager::OnLanguageChange));
  // Handed to the menu at the end, when the controls are in place and bound.
  m->settingsManager = s;
  return screen;
}

}  // namespace game
