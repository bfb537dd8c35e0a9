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
eng::ui::UiSprites& S() { return eng::ui::UiSprites::Get(); }

constexpr int kSetupOrder = 500;  // above the garage, below the ads

Node Sliced(Node parent, const std::string& name, std::shared_ptr<eng::ui::Sprite> sprite, vec4 colour) {
  Node n = b::Picture(parent, name, std::move(sprite), colour);
  if (auto* img = n.image()) {
    img->type = eng::ui::Image::Type::Sliced;
    img->raycastTarget = false;
  }
  return n;
}

// Hands a label built in English to the language table under `key`.
void Keyed(Node node, const char* key) {
  if (eng::ui::Text* t = node.text()) Localized(node, key, t->text);
}

// ---- Pictures of the four layouts: a landscape phone with its controls ----

void Pedals(Node phone) {
  Sliced(phone, "Brake", S().panelFlat, T().danger).At(Anchor::BottomRight, {-78, 16}).Size(40, 58);
  Sliced(phone, "Throttle", S().panelFlat, T().accent).At(Anchor::BottomRight, {-22, 16}).Size(44, 74);
}

Node Phone(Node card) {
  Node phone =
      Sliced(card, "Phone", S().panelFlat, vec4(0.06f, 0.09f, 0.13f, 1.f)).At(Anchor::Top, {0, -26}).Size(300, 170);
  Sliced(phone, "Screen", S().panelOutline, vec4(0.45f, 0.55f, 0.68f, 1.f)).Fill();
  return phone;
}

void PictureOf(int layout, Node card) {
  Node phone = Phone(card);
  Pedals(phone);
  const vec4 light{0.92f, 0.95f, 1.f, 1.f};
  switch (layout) {
    case 0:  // steering wheel
      b::Picture(phone, "Wheel", S().ring, light).At(Anchor::BottomLeft, {18, 12}).Size(92, 92).Raycast(false);
      b::Picture(phone, "Hub", S().circle, light).At(Anchor::BottomLeft, {52, 46}).Size(24, 24).Raycast(false);
      break;
    case 1:  // touch buttons
      b::Icon(phone, "Left", "chevronLeft", light).At(Anchor::BottomLeft, {14, 20}).Size(54, 54).Raycast(false);
      b::Icon(phone, "Right", "chevronRight", light).At(Anchor::BottomLeft, {74, 20}).Size(54, 54).Raycast(false);
      break;
    case 2:  // tilt: the phone itself steers
      phone.transform()->SetLocalEulerAngles({0, 0, 10});
      b::Icon(phone, "Left", "chevronLeft", vec4(light.x, light.y, light.z, 0.5f))
          .At(Anchor::Left, {16, 10})
          .Size(40, 40)
          .Raycast(false);
      b::Icon(phone, "Right", "chevronRight", vec4(light.x, light.y, light.z, 0.5f))
          .At(Anchor::Left, {60, 10})
          .Size(40, 40)
          .Raycast(false);
      break;
    default:  // joystick
      b::Picture(phone, "Base", S().circle, vec4(1, 1, 1, 0.25f))
          .At(Anchor::BottomLeft, {16, 12})
          .Size(96, 96)
          .Raycast(false);
      b::Picture(phone, "Stick", S().circle, light).At(Anchor::BottomLeft, {44, 40}).Size(40, 40).Raycast(false);
      break;
  }
}

// ---- Screens ----------------------------------------------------------------

Node Dialog(Node canvas, const std::string& name, vec2 size) {
  Node screen = b::Empty(canvas, name).Fill();
  b::Panel(screen, "Panel").At(Anchor::Center).Size(size.x, size.y);
  return screen;
}

void BuildPrivacyScreen(Node canvas, FirstPlaySetup* setup) {
  Node screen = Dialog(canvas, "PrivacyPolicyScreen", {1400, 900});
  setup->privacyPolicyScreen = screen.go;
  Node panel = screen.Child("Panel");
  b::Icon(panel, "Icon", "lock", T().primary).At(Anchor::Top, {0, -40}).Size(90, 90);
  Localized(b::Label(panel, "Title", "PRIVACY POLICY", Style::Title().Align(eng::TextAnchor::MiddleCenter).NoWrap()),
            "FIRST_PRIVACY_TITLE", "PRIVACY POLICY")
      .At(Anchor::StretchTop, {0, -140})
      .Height(90);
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
  Node field = b::InputField(ageRow, "AgeField", "Enter your age").At(Anchor::Right).Size(600, T().smallButtonHeight);
  field.Get<eng::ui::InputField>()->onValueChanged.AddListener([setup](const std::string& s) { setup->OnAgeInput(s); });

  Localized(b::Button(panel, "AcceptButton", "ACCEPT", Kind::Accent, "check"), "FIRST_ACCEPT", "ACCEPT")
      .At(Anchor::Bottom, {0, 70})
      .Size(520, T().buttonHeight)
      .OnClick([setup] { setup->AcceptPrivacyPolicy(); });
  b::Label(panel, "Note", "By tapping ACCEPT you agree to the privacy policy.",
           Style::Muted().Size(24).Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .At(Anchor::StretchBottom, {0, 18})
      .Height(40);
  Keyed(panel.Child("Body"), "FIRST_PRIVACY_BODY");
  Keyed(panel.Child("Note"), "FIRST_ACCEPT_NOTE");
  Keyed(field.Child("Placeholder"), "FIRST_AGE_PLACEHOLDER");
}

void BuildRetryScreen(Node canvas, FirstPlaySetup* setup) {
  Node screen = Dialog(canvas, "RetryPolicyScreen", {1300, 520});
  setup->retryPolicyScreen = screen.go;
  Node panel = screen.Child("Panel");
  b::Icon(panel, "Icon", "close", T().danger).At(Anchor::Top, {0, -40}).Size(90, 90);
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
  setup->controlsScreens = screen.go;
  Node panel = b::Panel(screen, "Panel").At(Anchor::Center).Size(1560, 820);
  b::Label(panel, "Title", "CHOOSE YOUR CONTROLS", Style::Title().Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .At(Anchor::StretchTop, {0, -40})
      .Height(100);
  b::Label(panel, "Hint", "You can change them later in the settings and in the pause menu.",
           Style::Muted().Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .At(Anchor::StretchTop, {0, -140})
      .Height(50);

  Node row = b::Row(panel, "ControlsTab", 30).At(Anchor::Center, {0, 0}).Size(4 * 340 + 3 * 30, 320);
  Keyed(panel.Child("Title"), "FIRST_CONTROLS_TITLE");
  Keyed(panel.Child("Hint"), "FIRST_CONTROLS_HINT");
  static const char* const kLayouts[] = {"STEERING WHEEL", "TOUCH BUTTONS", "TILT", "JOYSTICK"};
  static const char* const kLayoutKeys[] = {"FIRST_CONTROLS_WHEEL", "FIRST_CONTROLS_BUTTONS", "FIRST_CONTROLS_TILT",
                                            "FIRST_CONTROLS_JOYSTICK"};
  for (int i = 0; i < 4; ++i) {
    Node card = b::Empty(row, std::string("Layout") + std::to_string(i)).Size(340, 320).Layout(340, 320);
    auto* bg = card.go->AddComponent<eng::ui::Image>();
    bg->sprite = S().panelFlat;
    bg->type = eng::ui::Image::Type::Sliced;
    auto* button = card.go->AddComponent<eng::ui::Button>();
    button->targetGraphic = bg;
    button->pressedScale = 0.96f;
    b::Label(card, "Label", kLayouts[i], Style::Body().Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit())
        .At(Anchor::StretchBottom, {0, 22})
        .Height(60)
        .Fill(14, 22, 14, 238);
    Keyed(card.Child("Label"), kLayoutKeys[i]);
    PictureOf(i, card);
  }
  auto* tab = row.go->AddComponent<TAB_A>();
  tab->selectedImgColor = T().selected;
  tab->unselectedImgColor = T().unselected;
  tab->selectedTextColor = vec4(1.f);
  tab->unselectedTextColor = T().textMuted;
  tab->onValueChanged.AddListener([setup](int index) { setup->OnControlsSelected(index); });
  setup->controlsTab = tab;

  Localized(b::Button(panel, "ConfirmControlsButton", "CONFIRM", Kind::Accent, "check"), "FIRST_CONFIRM", "CONFIRM")
      .At(Anchor::Bottom, {0, 60})
      .Size(520, T().buttonHeight)
      .OnClick([setup] { setup->AcceptControls(); });
}

}  // namespace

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
