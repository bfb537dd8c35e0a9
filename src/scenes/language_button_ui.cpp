/*
 * Builds a button captioned with the next language's name and attaches the LanguageButton
 * component that performs the switch on a tap.
 */
#include "scenes/language_button_ui.h"

#include "localization/language_button.h"
#include "localization/localization_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace game {
namespace b = eng::ui::build;

b::Node BuildLanguageButton(b::Node parent, float width, float height) {
  b::Node button =
      b::Button(parent, "LanguageButton", kLanguages[LanguageButton::NextLanguage()].name, b::Kind::Secondary);
  button.Size(width, height).Layout(width, height);
  auto* behaviour = button.go->AddComponent<LanguageButton>();
  behaviour->caption = button.Find<eng::ui::Text>();
  // The callback tests this Ref at each tap, so once the component is gone a tap does nothing.
  eng::Ref<LanguageButton> target = behaviour;
  button.OnClick([target] {
    if (target) target->Switch();
  });
  return button;
}

}  // namespace game
