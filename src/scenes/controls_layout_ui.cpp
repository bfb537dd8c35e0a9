/*
 * Builds the row of four cards from which the player picks a driving layout. Each card is a button
 * with a translated caption and a small phone drawn from sprites, and the row carries the selector
 * that is returned to the caller. The card's index ties everything together: it picks the caption
 * from the table and the picture from the switch, so both must keep the same order. The drawn
 * parts let touches through, which leaves the card itself to receive them.
 */
#include "scenes/controls_layout_ui.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_sprites.h"
#include "scenes/localized_ui.h"
#include "settings/tab_a.h"

namespace game {
namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Node;
using b::Style;
using eng::vec2;
using eng::vec4;

const eng::ui::Theme& T() { return eng::ui::Theme::Get(); }
eng::ui::UiSprites& S() { return eng::ui::UiSprites::Get(); }

// Slicing keeps the sprite's borders from stretching at different sizes. Raycasts are off so that
// a tap on the drawing reaches the card's button.
Node Sliced(Node parent, const std::string& name, std::shared_ptr<eng::ui::Sprite> sprite, vec4 colour) {
  Node n = b::Picture(parent, name, std::move(sprite), colour);
  if (auto* img = n.image()) {
    img->type = eng::ui::Image::Type::Sliced;
    img->raycastTarget = false;
  }
  return n;
}

// ---- Pictures of the four layouts: a landscape phone with its controls ----

void Pedals(Node phone) {
  Sliced(phone, "Brake", S().panelFlat, T().danger).At(Anchor::BottomRight, {-78, 16}).Size(40, 58);
  Sliced(phone, "Throttle", S().panelFlat, T().accent).At(Anchor::BottomRight, {-22, 16}).Size(44, 74);
}

// The returned node is the parent for the controls, so they are placed relative to the phone and
// move with it.
Node Phone(Node card) {
  Node phone =
      Sliced(card, "Phone", S().panelFlat, vec4(0.06f, 0.09f, 0.13f, 1.f)).At(Anchor::Top, {0, -26}).Size(300, 170);
  Sliced(phone, "Screen", S().panelOutline, vec4(0.45f, 0.55f, 0.68f, 1.f)).Fill();
  return phone;
}

// Both pedals are drawn for each layout; just the steering part on the left differs. An index
// outside 0 to 2 gets the joystick.
void PictureOf(int layout, Node card) {
  Node phone = Phone(card);
  Pedals(phone);
  const vec4 light{0.92f, 0.95f, 1.f, 1.f};
  switch (layout) {
    case 0:  // steering wheel
      b::Picture(phone, "Wheel", S().ring, light).At(Anchor::BottomLeft, {18, 12}).Size(92, 92).Raycast(false);
      // Shares the wheel's centre: 18 + 92 / 2 = 64 and 52 + 24 / 2 = 64 across, 12 + 46 = 58 and
      // 46 + 12 = 58 up. Moving or resizing one means adjusting the other.
      b::Picture(phone, "Hub", S().circle, light).At(Anchor::BottomLeft, {52, 46}).Size(24, 24).Raycast(false);
      break;
    case 1:  // touch buttons
      b::Icon(phone, "Left", "chevronLeft", light).At(Anchor::BottomLeft, {14, 20}).Size(54, 54).Raycast(false);
      b::Icon(phone, "Right", "chevronRight", light).At(Anchor::BottomLeft, {74, 20}).Size(54, 54).Raycast(false);
      break;
    case 2:  // tilt: the phone itself steers
      // Turning the phone turns its children too, so pedals and arrows lean with it.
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
      // Centred on the base at (64, 60): 44 + 20 and 40 + 20, against 16 + 48 and 12 + 48.
      b::Picture(phone, "Stick", S().circle, light).At(Anchor::BottomLeft, {44, 40}).Size(40, 40).Raycast(false);
      break;
  }
}

}  // namespace

TAB_A* BuildControlsLayoutTab(Node parent, vec2 cardSize, float spacing) {
  // The position in this table is the layout number that PictureOf draws.
  static const texts::Label kLayouts[] = {{"FIRST_CONTROLS_WHEEL", "STEERING WHEEL"},
                                          {"FIRST_CONTROLS_BUTTONS", "TOUCH BUTTONS"},
                                          {"FIRST_CONTROLS_TILT", "TILT"},
                                          {"FIRST_CONTROLS_JOYSTICK", "JOYSTICK"}};
  Node row = b::Row(parent, "Layouts", spacing).Fill();
  for (int i = 0; i < 4; ++i) {
    // The size is given twice: once for the card and once as the layout size for the row.
    Node card = b::Empty(row, std::string("Layout") + std::to_string(i))
                    .Size(cardSize.x, cardSize.y)
                    .Layout(cardSize.x, cardSize.y);
    auto* bg = card.go->AddComponent<eng::ui::Image>();
    bg->sprite = S().panelFlat;
    bg->type = eng::ui::Image::Type::Sliced;
    auto* button = card.go->AddComponent<eng::ui::Button>();
    button->targetGraphic = bg;
    button->pressedScale = 0.96f;
    // The caption is a strip 60 high that starts 22 above the card's bottom edge, hence the top
    // inset of cardSize.y - 82; a card 330 high keeps 248 above it for the picture.
    Localized(b::Label(card, "Label", kLayouts[i].english,
                       Style::Body().Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit()),
              kLayouts[i])
        .At(Anchor::StretchBottom, {0, 22})
        .Height(60)
        .Fill(14, 22, 14, cardSize.y - 82);
    PictureOf(i, card);
  }
  // The selector sits on the row itself, the parent of the four cards.
  auto* tab = row.go->AddComponent<TAB_A>();
  tab->selectedImgColor = T().selected;
  tab->unselectedImgColor = T().unselected;
  tab->selectedTextColor = vec4(1.f);
  tab->unselectedTextColor = T().textMuted;
  return tab;
}

}  // namespace game
