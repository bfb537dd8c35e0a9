// Pieces the workshop screens share.

#include "scenes/menu_scene_workshop.h"

#include "garage/workshop_title.h"
#include "localization/localized_text.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_sprites.h"

namespace game::workshop_ui {

namespace b = eng::ui::build;
using b::Anchor;
using b::Node;

// Sliced drawing lets one pill sprite stretch to different sizes without distorting its ends. The
// plate ignores raycasts, so it does not take taps from controls beneath it.
Node Plate(Node parent, const std::string& name, eng::vec4 color) {
  Node n = b::Empty(parent, name);
  auto* img = n.go->AddComponent<eng::ui::Image>();
  img->sprite = eng::ui::UiSprites::Get().pill;
  img->type = eng::ui::Image::Type::Sliced;
  img->color = color;
  img->raycastTarget = false;
  return n;
}

// The component goes on the object that owns the text, which may be a child of n, as with a
// button. A node without text comes back unchanged, and n itself is returned so that layout calls
// can be chained.
Node Localized(Node n, const texts::Label& label) {
  eng::ui::Text* text = n.text();
  if (!text) return n;
  auto* localized = text->gameObject()->AddComponent<LocalizedText>();
  localized->key = label.key;
  localized->fallback = label.english;
  localized->text = text;
  return n;
}

Node PurchaseBox(Node screen, const int& price, const texts::Label& buttonText, const char* buttonName,
                 std::function<void()> onBuy) {
  const auto& theme = eng::ui::Theme::Get();
  // The box covers 40 to 280 above the bottom edge. The price label is its sibling and covers 190
  // to 260, so moving or resizing the box means changing the label's numbers too.
  Node box = b::Panel(screen, "PurchaseBox").At(Anchor::BottomRight, {-40, 40}).Size(460, 240);
  // The price is the screen's own child "Cost", where the garage finds it.
  Node cost = b::Label(screen, "Cost", texts::CostText(price),
                       b::Style::Heading().Align(eng::TextAnchor::MiddleCenter).NoWrap())
                  .At(Anchor::BottomRight, {-40, 40 + 240 - 90})
                  .Size(460, 70);
  auto* live = cost.go->AddComponent<WorkshopTitle>();
  live->label = cost.text();
  // Captures the caller's variable by reference: a later price change is picked up, but the
  // variable must outlive this label.
  live->textOf = [&price] { return texts::CostText(price); };
  Node button = b::Button(box, buttonName, buttonText.english, b::Kind::Accent, "cart")
                    .At(Anchor::Bottom, {0, 30})
                    .Size(400, theme.buttonHeight)
                    .OnClick(std::move(onBuy));
  Localized(button, buttonText);
  return box;
}

}  // namespace game::workshop_ui
