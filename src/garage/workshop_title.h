#pragma once
// A heading that follows the garage's state: the paint screen serves six
// parts and the decal editor two, so their headings ("PAINT RIMS", "FRONT
// BUMPER DECAL") are worked out from the garage when it changes rather
// than being fixed on the screen object.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng::ui {
class Text;
}

namespace game {

class WorkshopTitle final : public eng::Component {
 public:
  eng::Ref<eng::ui::Text> label;
  std::function<std::string()> textOf;

  void OnEnable() override { LateUpdate(); }
  void LateUpdate() override;

 private:
  std::string shown_;
};

}  // namespace game
