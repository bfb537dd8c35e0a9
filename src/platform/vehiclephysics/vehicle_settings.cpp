/*
 * Holds one settings object for the process and loads its indicator clip on first access.
 */
#include "platform/vehiclephysics/vehicle_settings.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/assets.h"
#include "platform/core/process_state.h"

namespace eng {

namespace {
VehicleSettings& Storage() {
  static VehicleSettings settings;
  return settings;
}
bool gLoaded = false;
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::AddReset("vehicle settings", [] { VehicleSettings::Reset(); });
}  // namespace

VehicleSettings& VehicleSettings::Instance() {
  VehicleSettings& s = Storage();
  if (!gLoaded) {
    // Set before loading, so a missing clip is not looked up again until Reset.
    gLoaded = true;
    // The indicator tick is a synthesised sound; missing, indicators are silent.
    if (!s.indicatorClip) s.indicatorClip = Assets::Load<AudioClip>("indicator_tick");
  }
  return s;
}

void VehicleSettings::Reset() {
  // Assigning into the same object keeps references from Instance valid.
  Storage() = VehicleSettings();
  gLoaded = false;
}

}  // namespace eng
