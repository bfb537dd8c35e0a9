#pragma once
// One preset swatch of the paint screen: its background image shows the
// preset's colour, its second child carries the name, and its own button
// applies the preset. Parts are found on first use when not set.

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

class ColorPickerSwatchCard final : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> titleText;  // text on the second child
  eng::Ref<eng::ui::Image> image;     // the card's own background
  eng::Ref<eng::ui::Button> button;   // the card's own
  eng::Ref<eng::GameObject> cachedObject;

  void SetVisibility(bool state);
  void SetupCard(const std::string& str, std::function<void()> buttonAction);
  void ChangeColor(eng::vec4 imgColor, eng::vec4 textColor);

 private:
  void FindParts();
};

}  // namespace game
