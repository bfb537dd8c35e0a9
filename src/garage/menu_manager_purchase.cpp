// The payment step shared by the paint, decal, upgrade and tuning screens:
// the coins and what they buy are one change of the saved data.

#include <string>

#include "garage/garage_transaction.h"
#include "garage/garage_workshop_texts.h"
#include "garage/menu_manager.h"
#include "platform/core/log.h"

namespace game {

bool MenuManager::PayAndStore(int cost, const std::function<void()>& store) {
  GarageTransaction transaction;
  if (!DeductCurrency(cost, totalCurrency)) return false;
  if (store) store();
  if (transaction.Commit()) return true;
  // The store could not save: it has put every value back, so the balance
  // shown is read again and the player is told nothing was bought.
  eng::Log::Error("garage: a purchase of " + std::to_string(cost) + " coins could not be saved; nothing was bought");
  UpdateCurrencyText();
  ShowMsg(texts::kCouldNotSave);
  return false;
}

}  // namespace game
