#pragma once
// One card of the garage's bottom list: an icon on its first child, a title
// on its second child and a button on the card itself. Cards come from a
// pool made once; SetupCard re-labels and re-wires a card for the list being
// shown, and drops whatever its button did for the previous list.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
class Texture;
}  // namespace eng
namespace eng::ui {
class Button;
class RawImage;
class Text;
}  // namespace eng::ui

namespace game {

class CustomizationCard final : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> titleText;      // found on the second child when not set
  eng::Ref<eng::ui::RawImage> iconImage;  // found on the first child when not set
  eng::Ref<eng::ui::Button> button;       // the card's own, found when not set
  eng::Ref<eng::GameObject> cachedObject;
  eng::Ref<eng::GameObject> fittedBadge;  // child "Fitted", found when not set; may be absent

  // Marks the card of the item the tractor has fitted now.
  void SetFitted(bool state);
  bool IsFitted() const { return fitted_; }

  void SetVisibility(bool state);
  // `icon` may be null: the card then shows its title over an empty frame.
  void SetupCard(const std::string& str, std::shared_ptr<eng::Texture> icon, std::function<void()> buttonAction);

 private:
  void FindParts();
  bool fitted_ = false;
};

}  // namespace game
