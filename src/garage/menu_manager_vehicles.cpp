// The tractors of the garage home: one spawned copy per template, browsed
// without wrap-around, bought with coins, and the one on display stored as
// the selection when the player presses Play.

#include <string>

#include "driving/character_manager.h"
#include "garage/garage_texts.h"
#include "garage/menu_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace game {

// The methods that show, hide or buy a tractor reach it through CurrentVehicle, which answers null
// for an index outside the list or an empty slot. SpawnVehicles has to run first, as it fills the
// slots. The previous and next buttons hide the old tractor, move currentVehicleIndex and call
// InitVehicle, which shows the new one and refills the name, sliders, price, upgrade rows and
// driver targets from it.
VehicleProfile* MenuManager::CurrentVehicle() const {
  if (currentVehicleIndex < 0 || currentVehicleIndex >= static_cast<int>(vehicleProfile.size())) return nullptr;
  return vehicleProfile[currentVehicleIndex].get();
}

void MenuManager::SpawnVehicles() {
  const size_t count = vehicleList ? vehicleList->vehicleTemplates.size() : 0;
  // Slots keep their template's index, so a bad template leaves a gap instead of shifting the
  // tractors after it. With three templates and the second one empty, slots 0 and 2 are filled and
  // slot 1 stays null.
  vehicleProfile.assign(count, nullptr);
  for (size_t i = 0; i < count; ++i) {
    const auto& recipe = vehicleList->vehicleTemplates[i];
    if (!recipe) {
      eng::Log::Error("garage: tractor template " + std::to_string(i) + " of the tractor list is empty");
      continue;
    }
    // At the template's own placement, at the top level of the scene.
    eng::GameObject* copy = eng::Instantiate(*recipe);
    vehicleProfile[i] = copy ? copy->GetComponent<VehicleProfile>() : nullptr;
    if (!vehicleProfile[i])
      eng::Log::Error("garage: tractor template \"" + recipe->name() + "\" has no VehicleProfile");
  }
}

void MenuManager::InitVehicle() {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  t->Init();
  if (vehicleNameText) vehicleNameText->text = t->vehicleName;
  if (speedSlider) speedSlider->SetValue(t->GetCurrentSpeedProfile().value);
  if (handlingSlider) handlingSlider->SetValue(t->GetCurrentHandlingProfile().value);
  if (brakingSlider) brakingSlider->SetValue(t->GetCurrentBrakingProfile().value);
  t->SetActive(true);
  t->ResetColors();
  SetupUpgradeRows();
  if (lockVehicleButtons) lockVehicleButtons->SetActive(!t->isUnlocked);
  if (unlockVehicleButtons) unlockVehicleButtons->SetActive(t->isUnlocked);
  if (vehicleCostText) {
    vehicleCostText->text = texts::CostText(t->vehicleCost);
    ColorCostText(vehicleCostText.get(), t->vehicleCost);
  }
  SetupPlayerIK();
}

void MenuManager::PreviousVehicleButton() {
  if (currentVehicleIndex <= 0) return;
  if (VehicleProfile* t = CurrentVehicle()) t->SetActive(false);
  --currentVehicleIndex;
  InitVehicle();
}

void MenuManager::NextVehicleButton() {
  // The size becomes an int before 1 is taken off, so an empty list gives -1 and the button does
  // nothing. In size_t the subtraction would wrap to a huge number.
  if (currentVehicleIndex >= static_cast<int>(vehicleProfile.size()) - 1) return;
  if (VehicleProfile* t = CurrentVehicle()) t->SetActive(false);
  ++currentVehicleIndex;
  InitVehicle();
}

void MenuManager::SelectVehicle() { eng::PrefsStore::SetInt(Constants::SelectedVehicleIndexKey, currentVehicleIndex); }

void MenuManager::BuyVehicle() {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  if (t->isUnlocked) return;  // already owned: nothing to pay for
  // Payment and ownership in one transaction: both reach the disk or neither.
  eng::PrefsTransaction purchase;
  // A refused payment leaves before the unlock, so the tractor stays locked.
  if (!DeductCurrency(t->vehicleCost, totalCurrency)) return;
  t->UnlockVehicle();
  if (!CommitOrReport(purchase, texts::kCouldNotSavePurchase)) {
    // The purchase was not saved, so the flag is read again instead of keeping what the unlock
    // left in memory. The return leaves the buttons in their locked state.
    t->isUnlocked = t->GetVehicleUnlockState();
    return;
  }
  if (lockVehicleButtons) lockVehicleButtons->SetActive(!t->isUnlocked);
  if (unlockVehicleButtons) unlockVehicleButtons->SetActive(t->isUnlocked);
}

void MenuManager::SetupPlayerIK() {
  VehicleProfile* t = CurrentVehicle();
  if (!driverMotor || !t) return;
  // The targets are parts of the tractor on display, so they are set again for each one. Otherwise
  // the driver would keep following the tractor just hidden.
  driverMotor->followTransform = t->playerRoot;
  driverMotor->leftHandIK = t->leftHandIK;
  driverMotor->rightHandIK = t->rightHandIK;
  driverMotor->leftLegIK = t->leftLegIK;
  driverMotor->rightLegIK = t->rightLegIK;
}

}  // namespace game
