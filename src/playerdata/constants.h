/*
 * Names the places where progress, settings and tractor customisation are kept. A global value is
 * stored under its constant, while a per-tractor value goes through VehicleKey, which joins the
 * tractor's name to one suffix. The texts themselves are the save format: after a change to one,
 * values stored under the old text are no longer found. The unlock pair declared at the end builds
 * its key the same way, with the Unlocked suffix.
 */
#pragma once
// Preference-store keys. Global keys are fixed strings; per-tractor keys are
// the tractor's vehicleName immediately followed by one of the suffixes below
// (no separator), so customisation follows the tractor's name, not its place
// in the tractor list.

#include <string>
#include <string_view>

namespace game {

// Member names and stored texts differ in case and wording, as in USER_AGE_KEY for "USER_AGE", so
// callers must pass the constant and not retype its name as a string.
struct Constants {
  static constexpr const char* CurrencyKey = "TOTAL_CURRENCY";
  static constexpr const char* PremiumCurrencyKey = "TOTAL_PREMIUM_CURRENCY";
  static constexpr const char* SelectedVehicleIndexKey = "Selected_Vehicle_Index";
  static constexpr const char* CompletedLevelsKey = "COMPLETED_LEVELS_";
  static constexpr const char* LevelKey = "LEVEL_";  // followed by the mission number
  static constexpr const char* VEHICLE_CONTROLS_MODE = "VEHICLE_CONTROLS_MODE";
  static constexpr const char* PRIVACY_POLICY_ACCEPTED = "K_PRIVACY_POLICY_ACCEPTED";
  static constexpr const char* USER_AGE_KEY = "USER_AGE";
  static constexpr const char* graphicsQualityKey = "Graphics_Quality";
  static constexpr const char* MusicVolumeKey = "Music_Volume";

  // An amount of currency, not a key like the members above.
  static constexpr int StartingCurrency = 100000;
};

// Global keys the game writes inline, gathered so a typo is a compile error.
namespace keys {
// The first pair has no difficulty word in its text; the Medium and Hard pairs append one, so the
// six texts stay distinct.
inline constexpr const char* TochanTotalTrophies = "TOCHAN_TOTAL_TROPHIES";
inline constexpr const char* TochanAllTimePlayed = "TOCHAN_ALL_TIME_PLAYED";
inline constexpr const char* TochanTotalTrophiesMedium = "TOCHAN_TOTAL_TROPHIES_MEDIUM";
inline constexpr const char* TochanAllTimePlayedMedium = "TOCHAN_ALL_TIME_PLAYED_MEDIUM";
inline constexpr const char* TochanTotalTrophiesHard = "TOCHAN_TOTAL_TROPHIES_HARD";
inline constexpr const char* TochanAllTimePlayedHard = "TOCHAN_ALL_TIME_PLAYED_HARD";
inline constexpr const char* TextureQuality = "Texture_Quality";
inline constexpr const char* ShadowQuality = "Shadow_Quality";
inline constexpr const char* FpsTarget = "FPS_Target";
inline constexpr const char* GraphicsResolution = "Graphics_Resolution";
inline constexpr const char* SfxVolume = "SFX_Volume";
inline constexpr const char* ShowFpsUi = "Show_Fps_UI";
inline constexpr const char* SteeringUIScale = "SteeringUIScale";
}  // namespace keys

// Per-tractor suffixes.
namespace suffix {
inline constexpr const char* Unlocked = "_UNLOCKED";
// Some suffixes begin with the whole of another, as "_BUMPER_COLOR" does with "_BUMPER". Full keys
// still differ, but a search by prefix would mix them up.
inline constexpr const char* Bumper = "_BUMPER";
inline constexpr const char* Roof = "_ROOF";
inline constexpr const char* Woofer = "_WOOFER";
inline constexpr const char* Steering = "_STEERING";
inline constexpr const char* Silencer = "_SILENCER";
inline constexpr const char* SilencerQuantity = "_SILENCER_QTTY";
// Ends in an underscore because the index goes straight after it: tractor "Foo" with index 2 gives
// "Foo_SILENCER_ACCESSORIES_2".
inline constexpr const char* SilencerAccessories = "_SILENCER_ACCESSORIES_";  // followed by 0..3
inline constexpr const char* BumperAccessoryTop = "_BUMPER_ACCESSORY_TOP";
inline constexpr const char* BumperAccessoryBottom = "_BUMPER_ACCESSORY_BOTTOM";
inline constexpr const char* BumperAccessoryTopLeft = "_BUMPER_ACCESSORY_TOP_LEFT";
inline constexpr const char* BumperAccessoryTopRight = "_BUMPER_ACCESSORY_TOP_RIGHT";
inline constexpr const char* BumperChains = "_BUMPER_CHAINS";
inline constexpr const char* MudguardRod = "_MUDGUARD_ROD";
inline constexpr const char* FrontIndicatorLight = "_FRONT_INDICATOR_LIGHT";
inline constexpr const char* RearIndicatorLight = "_REAR_INDICATOR_LIGHT";
inline constexpr const char* TireFront = "_TIRE_FRONT";
inline constexpr const char* TireRear = "_TIRE_REAR";
inline constexpr const char* RimFront = "_RIM_FRONT";
inline constexpr const char* RimRear = "_RIM_REAR";
inline constexpr const char* WheelSpinnerFront = "_WHEEL_SPINNER_FRONT";
inline constexpr const char* WheelSpinnerRear = "_WHEEL_SPINNER_REAR";
inline constexpr const char* WheelLedFront = "_WHEEL_LED_FRONT";
inline constexpr const char* WheelLedRear = "_WHEEL_LED_REAR";
// These four are in mixed case, unlike their neighbours. Bringing them into line would cut
// existing saves off from their wheel sizes.
inline constexpr const char* WheelScaleFront = "_WheelScaleFront";
inline constexpr const char* WheelWidthFront = "_WheelWidthFront";
inline constexpr const char* WheelScaleRear = "_WheelScaleRear";
inline constexpr const char* WheelWidthRear = "_WheelWidthRear";
inline constexpr const char* TireColor = "_TIRE_COLOR";
inline constexpr const char* RimColor = "_RIM_COLOR";
inline constexpr const char* BumperColor = "_BUMPER_COLOR";
inline constexpr const char* RoofColor = "_ROOF_COLOR";
inline constexpr const char* WooferColor = "_WOOFER_COLOR";
inline constexpr const char* SilencerColor = "_SILENCER_COLOR";
inline constexpr const char* DecalFrontBumper = "_DECAL_FRONT_BUMPER";
inline constexpr const char* DecalTextFrontBumper = "_DECAL_TEXT_FRONT_BUMPER";
inline constexpr const char* DecalMusicSystem = "_DECAL_MUSIC_SYSTEM";
inline constexpr const char* DecalTextMusicSystem = "_DECAL_TEXT_MUSIC_SYSTEM";
inline constexpr const char* EngineSound = "_ENGINE_SOUND";
inline constexpr const char* HornSound = "_HORN_SOUND";
inline constexpr const char* SpeedUpgradeLevel = "_SPEED_UPGRADE_LVL";
inline constexpr const char* HandlingUpgradeLevel = "_HANDLING_UPGRADE_LVL";
inline constexpr const char* BrakingUpgradeLevel = "_BRAKING_UPGRADE_LVL";
// The tuning suffixes have no leading underscore.
inline constexpr const char* CamberTuningFront = "VEHICLE_CAMBER_TUNING_FRONT";
// With nothing to divide name and suffix, tractor "Foo" gets the key
// "FooVEHICLE_CAMBER_TUNING_REAR".
inline constexpr const char* CamberTuningRear = "VEHICLE_CAMBER_TUNING_REAR";
inline constexpr const char* SuspensionTuningFront = "VEHICLE_SUSPENSION_TUNING_FRONT";
inline constexpr const char* SuspensionTuningRear = "VEHICLE_SUSPENSION_TUNING_REAR";
}  // namespace suffix

// The key of a per-tractor value: the name and the suffix with no separator.
inline std::string VehicleKey(std::string_view vehicleName, std::string_view suffixText) {
  // Both views are copied by length, so neither has to be null-terminated. An empty name leaves
  // the bare suffix, a key that all unnamed tractors would share.
  std::string key;
  key.reserve(vehicleName.size() + suffixText.size());
  key.append(vehicleName).append(suffixText);
  return key;
}

// "LEVEL_" + mission number.
inline std::string LevelStarsKey(int missionNumber) {
  // The number is written without padding: mission 7 gives "LEVEL_7" and mission 12 gives
  // "LEVEL_12".
  return std::string(Constants::LevelKey) + std::to_string(missionNumber);
}

// Unlock state stored for a tractor name: bought exactly when the stored int is 1.
bool ReadVehicleUnlocked(std::string_view vehicleName);
// Stores 1 whatever was there before, so a repeated call changes nothing; no function here locks a
// tractor again.
void WriteVehicleUnlocked(std::string_view vehicleName);

}  // namespace game
