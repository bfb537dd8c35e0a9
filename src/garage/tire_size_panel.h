#pragma once
// Keeps the tyre size and width sliders of the tyre list on the tyres they
// change: when the list opens and whenever another filter tab is chosen,
// the sliders move (silently) to the selected axle's current size and
// width, so the first touch of a slider starts from the tyre as it is
// rather than from wherever the slider was left on another tractor or axle.
// With the "All" tab the front axle's values are shown.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng::ui {
class Slider;
}

namespace game {

class MenuManager;

class TireSizePanel final : public eng::Component {
 public:
  eng::Ref<MenuManager> menu;
  eng::Ref<eng::ui::Slider> sizeSlider, widthSlider;

  void OnEnable() override { shownFilter_ = -1; }
  void LateUpdate() override;

 private:
  int shownFilter_ = -1;
};

}  // namespace game
