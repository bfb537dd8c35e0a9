/*
 * Labels, colours and wires one filter tab. SetupCard and ChangeColor each look up the parts still
 * unset through FindParts, so their order is free, and a missing part is skipped. SetupCard leaves
 * the colours as they were, so a reused tab keeps its old ones until ChangeColor is called.
 */
#include "garage/customization_filter_card.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

void CustomizationFilterCard::FindParts() {
  if (!cachedObject) cachedObject = gameObject();
  if (!titleText && transform()->childCount() > 0)
    titleText = transform()->GetChild(0)->gameObject()->GetComponent<eng::ui::Text>();
  if (!image) image = gameObject()->GetComponent<eng::ui::Image>();
  if (!button) button = gameObject()->GetComponent<eng::ui::Button>();
}

void CustomizationFilterCard::SetVisibility(bool state) {
  if (!cachedObject) cachedObject = gameObject();
  if (cachedObject->activeSelf() != state) cachedObject->SetActive(state);
}

void CustomizationFilterCard::SetupCard(const std::string& str, std::function<void()> buttonAction) {
  FindParts();
  if (titleText) titleText->text = str;
  if (button) {
    // Without this, a reused tab would also run the action of its previous list.
    button->onClick.RemoveAllListeners();
    if (buttonAction) button->onClick.AddListener(std::move(buttonAction));
  }
}

void CustomizationFilterCard::ChangeColor(eng::vec4 imgColor, eng::vec4 textColor) {
  FindParts();
  if (image) image->color = imgColor;
  if (titleText) titleText->color = textColor;
}

}  // namespace game
