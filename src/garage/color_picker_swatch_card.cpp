/*
 * Gives one card its name, its two colours and its click action. SetupCard and ChangeColor both
 * run FindParts first, which fills only the references still unset, so either may come first. A
 * part that is not found is skipped without a message.
 */
#include "garage/color_picker_swatch_card.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace game {

void ColorPickerSwatchCard::FindParts() {
  if (!cachedObject) cachedObject = gameObject();
  if (!titleText && transform()->childCount() > 1)
    titleText = transform()->GetChild(1)->gameObject()->GetComponentInChildren<eng::ui::Text>(true);
  if (!image) image = gameObject()->GetComponent<eng::ui::Image>();
  if (!button) button = gameObject()->GetComponent<eng::ui::Button>();
}

void ColorPickerSwatchCard::SetVisibility(bool state) {
  if (!cachedObject) cachedObject = gameObject();
  if (cachedObject->activeSelf() != state) cachedObject->SetActive(state);
}

void ColorPickerSwatchCard::SetupCard(const std::string& str, std::function<void()> buttonAction) {
  FindParts();
  if (titleText) titleText->text = str;
  if (button) {
    // Listeners add up, so the old ones go first: a card set up twice runs just its latest action,
    // and an empty action leaves the button with none.
    button->onClick.RemoveAllListeners();
    if (buttonAction) button->onClick.AddListener(std::move(buttonAction));
  }
}

void ColorPickerSwatchCard::ChangeColor(eng::vec4 imgColor, eng::vec4 textColor) {
  FindParts();
  if (image) image->color = imgColor;
  if (titleText) titleText->color = textColor;
}

}  // namespace game
