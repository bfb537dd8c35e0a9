#pragma once
// Keeps the camber and ride-height sliders of the tuning screen on the
// tractor they tune: when the screen opens and whenever another axle tab is
// chosen, the sliders move (silently) to the selected axle's current
// setting, so after a restart the sliders show the bought tuning and the
// first touch starts from the tractor as it is. With "All" the front axle's
// values are shown.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng::ui {
class Slider;
}

namespace game {

class MenuManager;

class TuningPanel final : public eng::Component {
 public:
  eng::Ref<MenuManager> menu;
  eng::Ref<eng::ui::Slider> camberSlider, suspensionSlider;

  void OnEnable() override { shownFilter_ = -1; }
  void LateUpdate() override;

 private:
  int shownFilter_ = -1;
};

}  // namespace game
