/*
 * Start finds the label if none was assigned, then Reload copies text and font from the manager
 * into it; a later language change calls Reload directly.
 */
#include "localization/localized_text.h"

#include "localization/localization_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace game {

void LocalizedText::Start() {
  if (!text) text = gameObject()->GetComponent<eng::ui::Text>();
  Reload();
}

void LocalizedText::Reload() {
  if (!text) return;
  LocalizationManager* m = LocalizationManager::Instance();
  if (!m) {
    // With neither a manager nor a fallback the label keeps the text it already has.
    if (!fallback.empty()) text->text = fallback;
    return;
  }
  text->text = fallback.empty() ? m->GetLocalizedValue(key) : m->GetLocalizedValue(key, fallback);
  text->font = m->GetlocalizedFont();
  text->SetVerticesDirty();
}

}  // namespace game
