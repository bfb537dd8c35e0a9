// Upgrade levels, camber and suspension tuning, engine and horn sounds, the
// wheelie pose and the plain factory look of the Tochan opponent.

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace game {

// ---- Upgrades ----------------------------------------------------------------

namespace {

VehicleUpgradeProfile LevelEntry(const std::vector<VehicleUpgradeProfile>& table, int& level,
                                 const std::string& vehicleName, const char* kind) {
  if (level >= 0 && static_cast<size_t>(level) < table.size()) return table[static_cast<size_t>(level)];
  // The garage never stores a level past the table; if a table was shortened
  // afterwards, answer level 0 instead of reading past the end.
  eng::Log::Info(vehicleName + ": stored " + kind + " level " + std::to_string(level) + " is outside its table of " +
                 std::to_string(table.size()) + " levels; using level 0");
  level = 0;
  return table.empty() ? VehicleUpgradeProfile{} : table[0];
}

}  // namespace

VehicleUpgradeProfile VehicleProfile::GetCurrentSpeedProfile() {
  currentSpeedIndex = eng::PrefsStore::GetInt(Key(suffix::SpeedUpgradeLevel), 0);
  return LevelEntry(upgradeSpeedLvls, currentSpeedIndex, vehicleName, "speed");
}

VehicleUpgradeProfile VehicleProfile::GetCurrentHandlingProfile() {
  currentHandlingIndex = eng::PrefsStore::GetInt(Key(suffix::HandlingUpgradeLevel), 0);
  return LevelEntry(upgradeHandlingLvls, currentHandlingIndex, vehicleName, "handling");
}

VehicleUpgradeProfile VehicleProfile::GetCurrentBrakingProfile() {
  currentBrakingIndex = eng::PrefsStore::GetInt(Key(suffix::BrakingUpgradeLevel), 0);
  return LevelEntry(upgradeBrakingLvls, currentBrakingIndex, vehicleName, "braking");
}

int VehicleProfile::UpgradeSpeed() {
  currentSpeedIndex += 1;
  eng::PrefsStore::SetInt(Key(suffix::SpeedUpgradeLevel), currentSpeedIndex);
  return currentSpeedIndex;
}

int VehicleProfile::UpgradeHandling() {
  currentHandlingIndex += 1;
  eng::PrefsStore::SetInt(Key(suffix::HandlingUpgradeLevel), currentHandlingIndex);
  return currentHandlingIndex;
}

int VehicleProfile::UpgradeBraking() {
  currentBrakingIndex += 1;
  eng::PrefsStore::SetInt(Key(suffix::BrakingUpgradeLevel), currentBrakingIndex);
  return currentBrakingIndex;
}

// ---- Tuning ------------------------------------------------------------------

namespace {
template <class Front, class Rear>
void ByAxle(int mode, Front front, Rear rear) {
  if (mode == 0 || mode == 1) front();
  if (mode == 0 || mode == 2) rear();
}
}  // namespace

void VehicleProfile::ChangeCambers(float camberAngle, int mode) {
  ByAxle(mode, [&] { camberValueFront = camberAngle; }, [&] { camberValueRear = camberAngle; });
  CambersFront();
  CambersRear();
  ClearSleeping();
}

void VehicleProfile::ChangeSuspension(float targetPosition, int mode) {
  targetPosition = eng::Clamp01(targetPosition);
  ByAxle(mode, [&] { suspensionValueFront = targetPosition; }, [&] { suspensionValueRear = targetPosition; });
  SuspensionFront();
  SuspensionRear();
  ClearSleeping();
}

void VehicleProfile::ResetTuning() {
  camberValueFront = eng::PrefsStore::GetFloat(Key(suffix::CamberTuningFront), 0.f);
  camberValueRear = eng::PrefsStore::GetFloat(Key(suffix::CamberTuningRear), 0.f);
  suspensionValueFront = eng::PrefsStore::GetFloat(Key(suffix::SuspensionTuningFront), 0.5f);
  suspensionValueRear = eng::PrefsStore::GetFloat(Key(suffix::SuspensionTuningRear), 0.5f);
  CambersFront();
  CambersRear();
  SuspensionFront();
  SuspensionRear();
  ClearSleeping();
}

void VehicleProfile::ConfirmTuning() {
  eng::PrefsStore::SetFloat(Key(suffix::CamberTuningFront), camberValueFront);
  eng::PrefsStore::SetFloat(Key(suffix::CamberTuningRear), camberValueRear);
  eng::PrefsStore::SetFloat(Key(suffix::SuspensionTuningFront), suspensionValueFront);
  eng::PrefsStore::SetFloat(Key(suffix::SuspensionTuningRear), suspensionValueRear);
  CambersFront();
  CambersRear();
  SuspensionFront();
  SuspensionRear();
  ClearSleeping();
}

void VehicleProfile::CambersFront() {}
void VehicleProfile::CambersRear() {}
void VehicleProfile::SuspensionFront() {}
void VehicleProfile::SuspensionRear() {}
void VehicleProfile::ClearSleeping() {}

// ---- Sounds --------------------------------------------------------------------

std::shared_ptr<eng::AudioClip> VehicleProfile::PreviewEngineSound(int /*index*/) { return nullptr; }
std::shared_ptr<eng::AudioClip> VehicleProfile::PreviewHornSound(int /*index*/) { return nullptr; }

void VehicleProfile::ConfirmEngineSound() { eng::PrefsStore::SetInt(Key(suffix::EngineSound), engineSoundIndex); }
void VehicleProfile::ConfirmHornSound() { eng::PrefsStore::SetInt(Key(suffix::HornSound), hornSoundIndex); }

const EngineModificationItem* VehicleProfile::GetSavedEngineItem() const {
  if (!engineSoundList || engineSoundList->items.empty()) return nullptr;
  const int index = StoredIndex(suffix::EngineSound, defaultEngineClip, engineSoundList->items.size());
  if (index < 0 || static_cast<size_t>(index) >= engineSoundList->items.size()) return nullptr;
  return &engineSoundList->items[static_cast<size_t>(index)];
}

// ---- Poses -----------------------------------------------------------------------

void VehicleProfile::Wheelie() {}

void VehicleProfile::ResetToDefaultsTochan() {}

}  // namespace game
