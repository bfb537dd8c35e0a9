/*
 * Dresses one reusable card for the list on show. SetupCard sets title, picture and click action,
 * while SetFitted keeps the fitted mark and its badge in step; both first let FindParts fill the
 * references still unset. SetupCard leaves the fitted mark alone, so a reused card keeps its old
 * one until SetFitted is called.
 */
#include "garage/customization_card.h"

#include "garage/card_icon_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

void CustomizationCard::FindParts() {
  if (!cachedObject) cachedObject = gameObject();
  eng::Transform* self = transform();
  if (!iconImage && self->childCount() > 0)
    iconImage = self->GetChild(0)->gameObject()->GetComponent<eng::ui::RawImage>();
  if (!titleText && self->childCount() > 1) titleText = self->GetChild(1)->gameObject()->GetComponent<eng::ui::Text>();
  if (!button) button = gameObject()->GetComponent<eng::ui::Button>();
  // The badge is found by name, not by position, and a card without one repeats the search on each
  // call.
  if (!fittedBadge)
    if (eng::Transform* badge = self->Find("Fitted")) fittedBadge = badge->gameObject();
}

void CustomizationCard::SetFitted(bool state) {
  FindParts();
  // Stored before the badge is looked at, so IsFitted answers correctly on a card that has none.
  fitted_ = state;
  if (fittedBadge && fittedBadge->activeSelf() != state) fittedBadge->SetActive(state);
}

void CustomizationCard::SetVisibility(bool state) {
  if (!cachedObject) cachedObject = gameObject();
  if (cachedObject->activeSelf() != state) cachedObject->SetActive(state);
}

void CustomizationCard::SetupCard(const std::string& str, std::shared_ptr<eng::Texture> icon,
                                  std::function<void()> buttonAction) {
  FindParts();
  if (titleText) titleText->text = str;
  if (iconImage) {
    // A photographed icon is a cell of a shared sheet: show just that cell.
    const auto* cell = dynamic_cast<const CardIconTexture*>(icon.get());
    // The full rectangle matters on reuse: without it, an ordinary texture would be cropped to the
    // cell of the card's previous icon.
    iconImage->uvRect = cell ? cell->uvRect() : eng::Rect{0, 0, 1, 1};
    iconImage->texture = icon;
    // An empty picture would draw as a white block; a card without an icon
    // shows its frame and title only.
    if (iconImage->enabled() != static_cast<bool>(icon)) iconImage->SetEnabled(static_cast<bool>(icon));
  }
  if (button) {
    button->onClick.RemoveAllListeners();
    if (buttonAction) button->onClick.AddListener(std::move(buttonAction));
  }
}

}  // namespace game
