#pragma once
// Marks the card whose item the purchase panel shows, so the player sees
// which part the price belongs to. The list's taps and purchases are the
// MenuManager's; this only follows them (the selected item and whether the
// purchase panel is up) and recolours the card backgrounds.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace game {

class MenuManager;

class CardHighlight final : public eng::Component {
 public:
  eng::Ref<MenuManager> menu;
  eng::vec4 normalColor{0.30f, 0.36f, 0.46f, 1.f};
  eng::vec4 selectedColor{1.f, 0.72f, 0.12f, 1.f};

  void LateUpdate() override;

 private:
  int shown_ = -2;  // card index last highlighted; -1 none
};

}  // namespace game
