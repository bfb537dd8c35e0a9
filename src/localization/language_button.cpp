/*
 * The caption and the tap both take their language from NextLanguage, so a tap goes where the
 * caption says.
 */
#include "localization/language_button.h"

#include "localization/localization_manager.h"
#include "platform/ui/text.h"

namespace game {

int LanguageButton::NextLanguage() {
  LocalizationManager* m = LocalizationManager::Instance();
  // The last language wraps round to 0; without a manager the current one counts as 0.
  return ((m ? m->currentLanguage() : 0) + 1) % kLanguageCount;
}

void LanguageButton::OnLanguageChanged() {
  if (caption) caption->text = kLanguages[NextLanguage()].name;
}

void LanguageButton::Switch() {
  if (LocalizationManager* m = LocalizationManager::Instance()) m->ApplyLanguage(NextLanguage());
}

}  // namespace game
