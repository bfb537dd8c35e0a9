#pragma once
// Fills the label on its object from the language table by key, with the
// language's font. Reload() does it again after a language change. A key the
// table lacks shows `fallback` when one is set (the English text the screen
// was built with), otherwise the manager's "not found" text, so a missing
// translation is visible in testing but never blanks a button.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng::ui {
class Text;
}

namespace game {

class LocalizedText final : public eng::Component {
 public:
  std::string key;
  std::string fallback;
  eng::Ref<eng::ui::Text> text;  // the label on the same object

  void Start() override;
  void Reload();
};

}  // namespace game
