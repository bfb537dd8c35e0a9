#pragma once
// The game's single-choice selector: a row of buttons of which exactly one
// is highlighted; the chosen index goes out through onValueChanged. Used by
// every option row of the settings screen, the pause panel's controls row
// and the controls choice on first start. A button's index is its position
// among the selector's buttons.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace game {

using EventInt = eng::ui::Event<int>;

class TAB_A final : public eng::Component {
 public:
  eng::vec4 selectedImgColor{0, 1, 0, 1};
  eng::vec4 unselectedImgColor{0, 0, 0, 0};
  eng::vec4 selectedTextColor{0, 0, 0, 1};
  eng::vec4 unselectedTextColor{1, 1, 1, 1};
  bool hasTexts = true;
  int value = 0;  // written directly, it selects without an event; Init highlights it
  EventInt onValueChanged;
  std::vector<eng::Ref<eng::ui::Button>> buttons;
  std::vector<eng::Ref<eng::ui::Image>> buttonImages;
  std::vector<eng::Ref<eng::ui::Text>> buttonsText;

  // Collects the buttons and wires their clicks; runs when the object is created.
  void Init();
  // A click on button `index`.
  void OnTabSelected(int index);
  // Selection from code (a screen showing a stored setting).
  void SetValue(int index);
  bool initialized() const { return initialized_; }

  void Awake() override { Init(); }

 private:
  void Select(int index);
  void Colour(int index, bool selected);
  bool initialized_ = false;
};

}  // namespace game
