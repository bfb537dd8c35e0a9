#pragma once
// One filter tab above the garage's bottom list ("All", "FRONT", "REAR",
// ...): its title on the first child, a background image and a button on
// the tab itself. Tabs come from a pool and are re-labelled per list.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace game {

class CustomizationFilterCard final : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> titleText;  // text on the first child
  eng::Ref<eng::ui::Image> image;     // the tab's own background
  eng::Ref<eng::ui::Button> button;   // the tab's own
  eng::Ref<eng::GameObject> cachedObject;

  void SetVisibility(bool state);
  void SetupCard(const std::string& str, std::function<void()> buttonAction);
  void ChangeColor(eng::vec4 imgColor, eng::vec4 textColor);

 private:
  void FindParts();
};

}  // namespace game
