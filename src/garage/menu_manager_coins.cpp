// Coin and premium balances: the price check every garage purchase goes
// through, the two balance labels and the full data reset.

#include <string>

#include "garage/garage_texts.h"
#include "garage/menu_manager.h"
#include "platform/core/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "playerdata/constants.h"

namespace game {

void MenuManager::UpdateCurrencyText() {
  totalCurrency = eng::PrefsStore::GetInt(Constants::CurrencyKey, Constants::StartingCurrency);
  if (currencyText) currencyText->text = std::to_string(totalCurrency);
}

void MenuManager::UpdatePremiumCurrencyText() {
  totalPremiumCurrency = eng::PrefsStore::GetInt(Constants::PremiumCurrencyKey, 0);
  if (diamondText) diamondText->text = std::to_string(totalPremiumCurrency);
}

bool MenuManager::DeductCurrency(int value, int totalCredit) {
  if (totalCredit < value) {
    ShowMsg(texts::kNotEnoughCredit);
    return false;
  }
  totalCurrency -= value;
  eng::PrefsStore::SetInt(Constants::CurrencyKey, totalCurrency);
  UpdateCurrencyText();
  return true;
}

void MenuManager::AddCurrency(int value) {
  totalCurrency += value;
  eng::PrefsStore::SetInt(Constants::CurrencyKey, totalCurrency);
  UpdateCurrencyText();
}

void MenuManager::DeductPremiumCurrency(int value) {
  // No balance check: the premium balance may go below zero.
  totalPremiumCurrency -= value;
  eng::PrefsStore::SetInt(Constants::PremiumCurrencyKey, totalPremiumCurrency);
  UpdatePremiumCurrencyText();
}

void MenuManager::AddPremiumCurrency(int value) {
  totalPremiumCurrency += value;
  eng::PrefsStore::SetInt(Constants::PremiumCurrencyKey, totalPremiumCurrency);
  UpdatePremiumCurrencyText();
}

void MenuManager::ResetUserData() {
  // Only the store: what the garage shows keeps its values until it next
  // reads them (at the latest when the menu scene starts again).
  eng::PrefsStore::DeleteAll();
}

}  // namespace game
