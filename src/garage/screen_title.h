#pragma once
// The heading over the garage's bottom list ("BUMPERS", "TYRES", ...). The
// list screens share one card list, so the heading follows the garage's
// current screen number rather than belonging to a screen object; it hides
// itself on screens that carry their own title. On every change of screen
// it also scrolls the shared card list back to its first card, so a short
// list never opens scrolled past its end by the long list before it.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng::ui {
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace game {

class MenuManager;

class GarageScreenTitle final : public eng::Component {
 public:
  eng::Ref<MenuManager> menu;
  eng::Ref<eng::ui::Text> label;
  eng::Ref<eng::GameObject> plate;      // the object shown with the heading (its backing)
  eng::Ref<eng::ui::ScrollRect> cards;  // the shared card list

  void LateUpdate() override;
  void Refresh() { shown_ = kNone; }  // shows the heading again (a language change)

 private:
  static constexpr int kNone = -1000;
  int shown_ = -1;
};

}  // namespace game
