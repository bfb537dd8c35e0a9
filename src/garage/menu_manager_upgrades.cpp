// The upgrade screen (screen 9): speed, handling and braking bought level by
// level, each row showing its level and the next level's price, the home's
// stat bars following every purchase; and the tuning screen (screen 22):
// camber and suspension previewed per axle and sold for a flat price.

#include <algorithm>
#include <vector>

#include "garage/menu_manager.h"
#include "garage/vehicle_upgrade_item.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicle/vehicle_profile.h"

namespace game {
namespace {

// One upgrade kind of the tractor on display: its table, its row, its bar
// and its two profile operations.
struct UpgradeKind {
  const std::vector<VehicleUpgradeProfile>* table = nullptr;
  VehicleUpgradeItem* row = nullptr;
  eng::ui::Slider* bar = nullptr;
  int level = 0;
  int (VehicleProfile::*upgrade)() = nullptr;
};

UpgradeKind KindOf(MenuManager& m, VehicleProfile& t, int index) {
  switch (index) {
    case 0:
      t.GetCurrentSpeedProfile();
      return {&t.upgradeSpeedLvls, m.speedStateTrans.get(), m.speedSlider.get(), t.currentSpeedIndex,
              &VehicleProfile::UpgradeSpeed};
    case 1:
      t.GetCurrentHandlingProfile();
      return {&t.upgradeHandlingLvls, m.handlingStateTrans.get(), m.handlingSlider.get(), t.currentHandlingIndex,
              &VehicleProfile::UpgradeHandling};
    case 2:
      t.GetCurrentBrakingProfile();
      return {&t.upgradeBrakingLvls, m.brakingStateTrans.get(), m.brakingSlider.get(), t.currentBrakingIndex,
              &VehicleProfile::UpgradeBraking};
    default:
      return {};
  }
}

// The last level a kind can reach: the garage counts the speed table's
// levels for all three, and no kind goes past the end of its own table
// (content refuses tables of different lengths; this keeps a bad one safe).
int LastLevel(const UpgradeKind& k, int maxUpgradeLvls) {
  return std::min(maxUpgradeLvls, static_cast<int>(k.table->size())) - 1;
}

int CostAt(const UpgradeKind& k, int level) {
  if (level < 0 || level >= static_cast<int>(k.table->size())) return 0;
  return (*k.table)[static_cast<size_t>(level)].upgradeCost;
}

}  // namespace

void MenuManager::SetupUpgradeRows() {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  maxUpgradeLvls = static_cast<int>(t->upgradeSpeedLvls.size());
  for (int index = 0; index < 3; ++index) {
    UpgradeKind k = KindOf(*this, *t, index);
    if (k.row) k.row->Setup(k.level, CostAt(k, k.level), k.level >= LastLevel(k, maxUpgradeLvls));
  }
}

void MenuManager::ColorUpgradeRows() {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  for (int index = 0; index < 3; ++index) {
    UpgradeKind k = KindOf(*this, *t, index);
    if (k.row)
      k.row->SetTextColor(totalCurrency < CostAt(k, k.level) ? OutOfMoneyUpgradeButtonColor
                                                             : defaultUpgradeButtonColor);
  }
}

void MenuManager::OnUpgradeButtonClick(int index) {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  maxUpgradeLvls = static_cast<int>(t->upgradeSpeedLvls.size());
  UpgradeKind k = KindOf(*this, *t, index);
  if (k.table) {
    const int old = k.level;
    const int last = LastLevel(k, maxUpgradeLvls);
    int bought = -1;
    if (old < last && PayAndStore(CostAt(k, old), [&] { bought = (t->*k.upgrade)(); })) {
      if (k.row) k.row->Setup(bought, CostAt(k, bought), old >= last - 1);
      if (k.bar && bought >= 0 && bought < static_cast<int>(k.table->size()))
        k.bar->SetValue((*k.table)[static_cast<size_t>(bought)].value);
    }
  }
  ColorUpgradeRows();
}

// ---- Tuning -------------------------------------------------------------------------

void MenuManager::CamberTuninig(float value) {
  if (VehicleProfile* t = CurrentVehicle()) t->ChangeCambers(value, listViewFilterIndex);
}

void MenuManager::SuspensionTuninig(float value) {
  if (VehicleProfile* t = CurrentVehicle()) t->ChangeSuspension(value, listViewFilterIndex);
}

void MenuManager::ConfirmTuninig() {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  // Every confirmation charges the tuning price.
  if (!PayAndStore(tuningCost, [t] { t->ConfirmTuning(); })) return;
  ColorCostText(tuningCostText.get(), tuningCost);
}

}  // namespace game
