#pragma once
// The language switch's own behaviour: its caption names the language a tap
// switches to, in that language's script, whatever changed the language.

#include "localization/language_listener.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng::ui {
class Text;
}

namespace game {

class LanguageButton final : public eng::Component, public LanguageListener {
 public:
  eng::Ref<eng::ui::Text> caption;

  void Start() override { OnLanguageChanged(); }
  void OnLanguageChanged() override;
  void Switch();  // the button's tap
  static int NextLanguage();
};

}  // namespace game
