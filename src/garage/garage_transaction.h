#pragma once
// The preference store's transaction as the garage's purchases use it: all
// writes made while one is alive reach the disk together on Commit(), or
// not at all. This is the one place to switch when the store's own
// transaction type changes.

#include "platform/core/prefs_store.h"

namespace game {

// Until the store's transaction is merged: writes go straight through.
class GarageTransaction {
 public:
  [[nodiscard]] bool Commit() { return true; }
};

}  // namespace game
