#pragma once
// Keyboard and game-controller shortcuts for the driving panel's buttons,
// so a desktop player reaches everything the touch panel offers and both
// do exactly the same thing (each key calls the panel's own handler):
//
//   H horn             L headlights        Q / E left / right indicator
//   C camera           P or Escape pause   1 / 2 / 3 automatic / semi / manual
//   Return engine      R / F gear up / down (semi-automatic)
//   Left Shift wheelie (held)
//   pad: Y horn, X lights, B wheelie, Back camera, Start pause,
//        d-pad left / right indicators, d-pad up / down gears
//
// The pedals and steering come through the driving buttons' own desktop
// path (MobileDriveButtons). While the game is paused only the pause keys
// work.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class GameUIManager;
class TAB_A;

class DrivingShortcuts final : public eng::Component {
 public:
  eng::Ref<GameUIManager> panel;
  eng::Ref<GameUIManager> startButton;  // the instance on the start-engine button
  eng::Ref<TAB_A> transmissionTab;      // moved along with the 1 / 2 / 3 keys when set

  void Update() override;

 private:
  void Driving(GameUIManager& p);
  bool wheelieHeld_ = false;
};

}  // namespace game
