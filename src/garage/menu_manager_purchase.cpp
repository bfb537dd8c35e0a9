// The payment step shared by the paint, decal, upgrade and tuning screens:
// the coins and what they buy are one change of the saved data.

#include "garage/garage_texts.h"
#include "garage/menu_manager.h"
#include "platform/core/prefs_store.h"

namespace game {

bool MenuManager::PayAndStore(int cost, const std::function<void()>& store) {
  eng::PrefsTransaction purchase;
  if (!DeductCurrency(cost, totalCurrency)) return false;
  if (store) store();
  return CommitOrReport(purchase, texts::kCouldNotSavePurchase);
}

}  // namespace game
