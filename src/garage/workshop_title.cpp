#include "garage/workshop_title.h"

#include "localization/localization_manager.h"
#include "platform/ui/text.h"

namespace game {

void WorkshopTitle::LateUpdate() {
  if (!label || !textOf) return;
  std::string text = textOf();
  if (text == shown_) return;
  shown_ = std::move(text);
  label->text = shown_;
  // The heading may be in the player's language: the language's font too.
  if (LocalizationManager* m = LocalizationManager::Instance()) label->font = m->GetlocalizedFont();
}

}  // namespace game
