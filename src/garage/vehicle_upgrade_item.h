#pragma once
// One row of the upgrade screen (speed, handling or braking): the kind's
// title on child "TitleText" (left as the scene sets it), its level on child
// "LvlText" ("LVL-" and the level, or "MAXED") and the upgrade button on
// child "Button", whose text shows the price of the next level. At the last
// level the button is hidden and cannot be pressed.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace game {

class VehicleUpgradeItem final : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> titleText;       // child "TitleText"
  eng::Ref<eng::ui::Text> lvlText;         // child "LvlText"
  eng::Ref<eng::ui::Button> upgradeBtn;    // child "Button"
  eng::Ref<eng::ui::Image> upgradeBtnImg;  // the button's image
  eng::Ref<eng::ui::Text> upgradeBtnText;  // the text inside the button

  void Awake() override;
  void Setup(int currentLvl, int cost, bool isMaxed);
  void SetTextColor(eng::vec4 btnTextColor);

 private:
  void FindParts();
};

}  // namespace game
