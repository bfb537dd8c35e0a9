// The first start's screens over the garage: the privacy policy with the
// age field, the retry screen, and the controls choice with a picture of
// each layout, wired to FirstPlaySetup.

#include <string>

#include "gameflow/first_play_setup.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"
#include "scenes/controls_layout_ui.h"
#include "scenes/language_button_ui.h"
#include "scenes/localized_ui.h"
#include "scenes/menu_scene_start.h"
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

const eng::ui::Theme& T() { return eng::ui::Theme::Get(); }

constexpr int kSetupOrder = 500;  // above the garage, below the ads

// Hands a label built in English to the language table under `key`.
void Keyed(Node node, const char* key) {
  // The text the label was built with doubles as the English fallback, so a long sentence is
  // written once, where its label is made. If text() gives null, the node simply gets no key.
  if (eng::ui::Text* t = node.text()) Localized(node, key, t->text);
}

// ---- Screens ----------------------------------------------------------------

Node Dialog(Node canvas, const std::string& name, vec2 size) {
  // Returns the full-size screen, not the box in the middle, so that showing or hiding the
  // returned node takes its whole contents along. Callers fetch the box with Child("Panel"), so
  // that name has to stay the same here and there.
  Node screen = b::Empty(canvas, name).Fill();
  b::Panel(screen, "Panel").At(Anchor::Center).Size(size.x, size.y);
  return screen;
}

// Builds the screen and records it in setup->privacyPolicyScreen. Each callback holds the bare
// setup pointer, so setup has to exist before this runs and last as long as the controls. It does,
// as a component on the canvas that contains them.
void BuildPrivacyScreen(Node canvas, FirstPlaySetup* setup) {
  Node screen = Dialog(canvas, "PrivacyPolicyScreen", {1400, 900});
  setup->privacyPolicyScreen = screen.go;
  Node panel = screen.Child("Panel");
  b::Icon(panel, "Icon", "lock", T().primary).At(Anchor::Top, {0, -40}).Size(90, 90);
  // The first thing a player may need: the language they read, before the text.
  Node language = b::Empty(panel, "Language").At(Anchor::TopRight, {-40, -40}).Size(240, T().smallButtonHeight);
  BuildLanguageButton(language, 240, T().smallButtonHeight).At(Anchor::Center);
  Localized(b::Label(panel, "Title", "PRIVACY POLICY", Style::Title().Align(eng::TextAnchor::MiddleCenter).NoWrap()),
            "FIRST_PRIVACY_TITLE", "PRIVACY POLICY")
      .At(Anchor::StretchTop, {0, -140})
      .Height(90);
  // The insets run left, bottom, right, top. The title ends 140 + 90 = 230 below the panel's top,
  // so the text starts at 250. At the bottom 430 keeps it above the policy link, which starts at
  // 350. In a 900 high panel that leaves 900 - 430 - 250 = 220 for the text, so a longer message
  // has to live with Fit or get a taller panel.
  b::Label(panel, "Body",
           "Welcome to the yard! Before you play, please read how this game looks after your data. Your "
           "tractors, coins and progress are kept only on this device. The game shows ads, and its ads partner "
           "may use an advertising identifier to choose and count them; ads are chosen to suit your age. "
           "Nothing else about you leaves the device.",
           Style::Body().Align(eng::TextAnchor::UpperCenter).Fit())
      .Fill(90, 430, 90, 250);
  Localized(b::Button(panel, "PrivacyPolicyLink", "READ THE PRIVACY POLICY", Kind::Ghost), "FIRST_PRIVACY_READ",
            "READ THE PRIVACY POLICY")
      .At(Anchor::Bottom, {0, 350})
      .Size(640, T().smallButtonHeight)
      .OnClick([setup] { setup->OpenPrivacyPolicy(); });

  Node ageRow = b::Empty(panel, "AgeRow").At(Anchor::Bottom, {0, 220}).Size(980, T().smallButtonHeight);
  Localized(b::Label(ageRow, "Label", "YOUR AGE", Style::Heading().NoWrap()), "FIRST_AGE_LABEL", "YOUR AGE")
      .At(Anchor::Left)
      .Size(300, T().smallButtonHeight);
  // The label takes 300 from the left of the 980 wide row and the field 600 from the right, which
  // leaves a gap of 80. Widen one and the other must shrink.
  Node field = b::InputField(ageRow, "AgeField", "Enter your age").At(Anchor::Right).Size(600, T().smallButtonHeight);
  // Passes on the text at every change, not just when the player finishes, so OnAgeInput must cope
  // with empty and half-typed ages.
  field.Get<eng::ui::InputField>()->onValueChanged.AddListener([setup](const std::string& s) { setup->OnAgeInput(s); });

  Localized(b::Button(panel, "AcceptButton", "ACCEPT", Kind::Accent, "check"), "FIRST_ACCEPT", "ACCEPT")
      .At(Anchor::Bottom, {0, 70})
      .Size(520, T().buttonHeight)
      .OnClick([setup] { setup->AcceptPrivacyPolicy(); });
  // Sits between 18 and 58 above the panel's bottom edge, just under the accept button, which
  // starts at 70.
  b::Label(panel, "Note", "By tapping ACCEPT you agree to the privacy policy.",
           Style::Muted().Size(24).Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .At(Anchor::StretchBottom, {0, 18})
      .Height(40);
  // These three get their keys last because Keyed reads the English from labels that already
  // exist. They are looked up by node name, so renaming one above means renaming it here too.
  Keyed(panel.Child("Body"), "FIRST_PRIVACY_BODY");
  Keyed(panel.Child("Note"), "FIRST_ACCEPT_NOTE");
  Keyed(field.Child("Placeholder"), "FIRST_AGE_PLACEHOLDER");
}

void BuildRetryScreen(Node canvas, FirstPlaySetup* setup) {
  Node screen = Dialog(canvas, "RetryPolicyScreen", {1300, 520});
  setup->retryPolicyScreen = screen.go;
  Node panel = screen.Child("Panel");
  b::Icon(panel, "Icon", "close", T().danger).At(Anchor::Top, {0, -40}).Size(90, 90);
  // Built empty and without a language key: the wording is supplied through retryPolicyText, and
  // no LocalizedText is attached here that could replace it on a language change.
  b::Label(panel, "Message", "", Style::Heading().Align(eng::TextAnchor::MiddleCenter).Fit()).Fill(70, 170, 70, 150);
  setup->retryPolicyText = panel.Child("Message").text();
  Localized(b::Button(panel, "BackButton", "BACK", Kind::Primary, "back"), "FIRST_BACK", "BACK")
      .At(Anchor::Bottom, {0, 50})
      .Size(440, T().buttonHeight)
      .OnClick([setup] { setup->RetryPolicyScreen(false); });
}

void BuildControlsScreen(Node canvas, FirstPlaySetup* setup) {
  Node screen = b::Empty(canvas, "ControlsScreen").Fill();
  // Hidden before its selector is made: the selector then takes the stored
  // layout when it first appears, without raising its event.
  screen.Active(false);
  // The whole screen is handed over, still inactive. Nothing in this builder turns it on again, so
  // showing it is left to setup.
  setup->controlsScreens = screen.go;
  Node panel = b::Panel(screen, "Panel").At(Anchor::Center).Size(1560, 820);
  b::Label(panel, "Title", "CHOOSE YOUR CONTROLS", Style::Title().Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .At(Anchor::StretchTop, {0, -40})
      .Height(100);
  b::Label(panel, "Hint", "You can change them later in the settings and in the pause menu.",
           Style::Muted().Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .At(Anchor::StretchTop, {0, -140})
      .Height(50);

  Keyed(panel.Child("Title"), "FIRST_CONTROLS_TITLE");
  Keyed(panel.Child("Hint"), "FIRST_CONTROLS_HINT");
  // Room for four cells of 340 with three gaps of 30: 1360 + 90 = 1450, inside a panel of 1560.
  // The same cell size and gap go to BuildControlsLayoutTab on the next line, so change both
  // together, and the count too if a layout is added.
  Node row = b::Empty(panel, "ControlsTab").At(Anchor::Center, {0, 0}).Size(4 * 340 + 3 * 30, 320);
  TAB_A* tab = BuildControlsLayoutTab(row, {340, 320}, 30);
  // Hooked up while the screen is still hidden, so the stored layout, taken over silently at the
  // first showing, does not reach OnControlsSelected as if the player had picked it.
  tab->onValueChanged.AddListener([setup](int index) { setup->OnControlsSelected(index); });
  setup->controlsTab = tab;

  Localized(b::Button(panel, "ConfirmControlsButton", "CONFIRM", Kind::Accent, "check"), "FIRST_CONFIRM", "CONFIRM")
      .At(Anchor::Bottom, {0, 60})
      .Size(520, T().buttonHeight)
      .OnClick([setup] { setup->AcceptControls(); });
}

}  // namespace

// Adds the FirstPlaySetup component before any screen, because the three builders write their
// nodes into it and bind their buttons to it. The background is made before the screens so that it
// lies behind them. The caller gets the component, which by then has all its screen pointers
// filled in.
FirstPlaySetup* BuildFirstPlaySetup() {
  Node canvas = b::Canvas("FirstPlaySetup", kSetupOrder);
  auto* setup = canvas.go->AddComponent<FirstPlaySetup>();
  // Behind the screens: the yard dimmed almost to night, taking every tap.
  Node bg = b::Fill(canvas, "Background", vec4(0.03f, 0.05f, 0.08f, 0.93f)).Raycast(true);
  setup->bgImage = bg.image();
  BuildPrivacyScreen(canvas, setup);
  BuildRetryScreen(canvas, setup);
  BuildControlsScreen(canvas, setup);
  return setup;
}

}  // namespace game
