// Coin and premium balances: the price check every garage purchase goes
// through, the two balance labels and the full data reset.

#include <cctype>
#include <optional>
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

bool MenuManager::CommitOrReport(eng::PrefsTransaction& change, const texts::Label& failMessage) {
  if (change.Commit()) return true;
  UpdateCurrencyText();
  UpdatePremiumCurrencyText();
  ShowMsg(failMessage);
  return false;
}

void MenuManager::ShowSaveProblemOnce() {
  std::optional<std::string> why = eng::PrefsStore::backend().TakeSaveProblem();
  if (!why) return;
  std::string text = texts::kCannotSaveProgress;
  for (char c : *why) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ShowMsg(text);
}

// Inside a purchase's transaction the payment joins it and the purchase's
// commit decides; alone it is its own.
bool MenuManager::DeductCurrency(int value, int totalCredit) {
  if (totalCredit < value) {
    ShowMsg(texts::kNotEnoughCredit);
    return false;
  }
  eng::PrefsTransaction payment;
  totalCurrency -= value;
  eng::PrefsStore::SetInt(Constants::CurrencyKey, totalCurrency);
  if (!CommitOrReport(payment, texts::kCouldNotSavePurchase)) return false;
  UpdateCurrencyText();
  return true;
}

void MenuManager::AddCurrency(int value) {
  eng::PrefsTransaction change;
  totalCurrency += value;
  eng::PrefsStore::SetInt(Constants::CurrencyKey, totalCurrency);
  if (CommitOrReport(change, texts::kCouldNotSavePurchase)) UpdateCurrencyText();
}

void MenuManager::DeductPremiumCurrency(int value) {
  // No balance check: the premium balance may go below zero.
  eng::PrefsTransaction change;
  totalPremiumCurrency -= value;
  eng::PrefsStore::SetInt(Constants::PremiumCurrencyKey, totalPremiumCurrency);
  if (CommitOrReport(change, texts::kCouldNotSavePurchase)) UpdatePremiumCurrencyText();
}

void MenuManager::AddPremiumCurrency(int value) {
  eng::PrefsTransaction change;
  totalPremiumCurrency += value;
  eng::PrefsStore::SetInt(Constants::PremiumCurrencyKey, totalPremiumCurrency);
  if (CommitOrReport(change, texts::kCouldNotSavePurchase)) UpdatePremiumCurrencyText();
}

void MenuManager::ResetUserData() {
  // Only the store: what the garage shows keeps its values until it next
  // reads them (at the latest when the menu scene starts again). One
  // transaction, so a failed reset leaves every key as it was.
  eng::PrefsTransaction reset;
  eng::PrefsStore::DeleteAll();
  if (reset.Commit()) return;
  ShowMsg(texts::kCouldNotSaveReset);
}

}  // namespace game
