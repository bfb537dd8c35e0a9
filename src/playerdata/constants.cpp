/*
 * Keeps a tractor's unlock as an int under its name key; a key never written reads as 0, locked.
 */
#include "playerdata/constants.h"

#include "platform/core/prefs_store.h"

namespace game {

bool ReadVehicleUnlocked(std::string_view vehicleName) {
  return eng::PrefsStore::GetInt(VehicleKey(vehicleName, suffix::Unlocked), 0) == 1;
}

void WriteVehicleUnlocked(std::string_view vehicleName) {
  eng::PrefsStore::SetInt(VehicleKey(vehicleName, suffix::Unlocked), 1);
}

}  // namespace game
