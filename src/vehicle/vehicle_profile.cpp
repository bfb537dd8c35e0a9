// Creation, scene start-up, ownership, visibility and the headlight rule.

#include "vehicle/vehicle_profile.h"

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"
#include "vehicle/attachment_profiles.h"
#include "vehicle/tire_profile.h"
#include "vehicle/wheel_spinner.h"

namespace game {

std::string VehicleProfile::Key(std::string_view suffixText) const {
  return VehicleKey(vehicleName, suffixText);
}

void VehicleProfile::Awake() {
  thisObject = gameObject();
  // The wheel slots come from the controller (see the wheels file).
}

void VehicleProfile::Start() {
  if (started_) return;
  started_ = true;
  if (!isUnlocked) isUnlocked = GetVehicleUnlockState();
}

void VehicleProfile::Update() {}

void VehicleProfile::Init() {
  if (!isUnlocked) isUnlocked = GetVehicleUnlockState();
}

bool VehicleProfile::GetVehicleUnlockState() const { return ReadVehicleUnlocked(vehicleName); }

void VehicleProfile::UnlockVehicle() {
  WriteVehicleUnlocked(vehicleName);
  if (!isUnlocked) isUnlocked = GetVehicleUnlockState();
}

void VehicleProfile::SetActive(bool value) {
  if (!thisObject) thisObject = gameObject();
  if (thisObject->activeSelf() != value) thisObject->SetActive(value);
}

}  // namespace game
