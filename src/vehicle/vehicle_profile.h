#pragma once
// VehicleProfile: the component on every tractor that knows who the tractor
// is (name, price, ownership) and how the player customised it. For every
// slot it holds the item list, the mount point, the index shown, the object
// placed and the preference keys (vehicleName + suffix, see
// playerdata/constants.h). When a copy of the tractor starts, in any scene,
// it rebuilds the stored look, sounds, tyre sizes and speed upgrade onto that
// copy; the garage then previews, confirms and reverts slot by slot.
//
// Slot pattern: Preview<Slot>(index) shows an item without storing it (a
// negative index means the stored choice), Confirm<Slot>() stores what is
// shown, Preview<Slot>(-1) or Reset<Slot>() puts the stored choice back.
//
// Fields are public on purpose: content fills the authored ones, and the
// garage, missions and Tochan read them. Fields are in the authored order
// first, then the run-time state. Mount points and placed objects live inside
// the tractor and are held by Ref (empty once destroyed); lists, templates
// and materials are shared assets.
//
// Implementation by topic: vehicle_profile.cpp (creation, start-up,
// ownership, headlight), _attachments (bumper, roof, woofer, steering,
// silencers, bumper accessories), _wheels, _paint, _decals, _upgrades
// (upgrades, tuning, sounds, wheelie, the Tochan look).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "playerdata/color_profile.h"
#include "vehicle/sound_modification_profile.h"
#include "vehicle/vehicle_modification_profile.h"
#include "vehicle/vehicle_upgrade_profile.h"

namespace eng {
class AudioClip;
class Light;
class Material;
class MeshRenderer;
class VehicleController;
class VehicleWheel;
}  // namespace eng

namespace game {

class BumperProfile;
class TireProfile;
class WheelSpinner;

using MaterialList = std::vector<std::shared_ptr<eng::Material>>;
using ModificationList = std::shared_ptr<VehicleModificationProfile>;

class VehicleProfile final : public eng::Component {
 public:
  // ---- Authored on the template ------------------------------------------
  std::string vehicleName;  // display name and prefix of every per-tractor key; unique
  int vehicleCost = 50000;  // coins
  bool isUnlocked = false;  // owned from the start when set; otherwise from the store

  eng::Ref<eng::Transform> bumperRoot;    // bumper mount
  eng::Ref<eng::Transform> roofRoot;      // roof, music system, mudguard rods, indicator lights
  eng::Ref<eng::Transform> steeringRoot;  // steering wheel mount
  // Silencer mounts, at most 4: mount 0 holds the chosen model, 1 and up the extra copies.
  std::vector<eng::Ref<eng::Transform>> silencerRoot;

  ModificationList bumperProfile, roofProfile, wooferProfile, steeringProfile, silencerProfile;
  ModificationList tireList, rimList, wheelSpinnerList, wheelLedList;  // tyre templates carry a TireProfile
  ModificationList silencerAccessoriesList;
  ModificationList bumperAccessoriesList;       // top and bottom mounts share it
  ModificationList bumperAccessoriesFlagsList;  // left and right flags share it
  ModificationList bumperChainsList;
  ModificationList frontIndicatorLightList, rearIndicatorLightList;
  ModificationList mudguardRodList;  // item 1 is the default and must exist
  std::shared_ptr<EngineModificationProfile> engineSoundList;
  std::shared_ptr<HornModificationProfile> hornSoundList;

  // Factory paint per part.
  ColorProfile defaultRoofColor, defaultRimColor, defaultTireColor, defaultBumperColor, defaultWooferColor,
      defaultSilencerColor;
  // The shared materials paint changes; wheelMaterials are the rims'.
  MaterialList roofMaterials, wheelMaterials, tireMaterials, bumperMaterials, wooferMaterials, silencerMaterials;

  std::vector<VehicleUpgradeProfile> upgradeSpeedLvls = DefaultUpgradeLevels();
  std::vector<VehicleUpgradeProfile> upgradeHandlingLvls = DefaultUpgradeLevels();
  std::vector<VehicleUpgradeProfile> upgradeBrakingLvls = DefaultUpgradeLevels();
  int currentSpeedIndex = 0, currentHandlingIndex = 0, currentBrakingIndex = 0;  // from the store

  // Where the driver figure sits and where its hands and feet go.
  eng::Ref<eng::Transform> playerRoot, leftHandIK, rightHandIK, leftLegIK, rightLegIK;

  // ---- Run-time state (authored where marked) ----------------------------
  // Default colours as colour strings, rebuilt by ResetColors().
  std::string defaultRoofColorStr, defaultRimColorStr, defaultTireColorStr, defaultBumperColorStr,
      defaultWooferColorStr, defaultSilencerColorStr;

  // Item index shown per slot.
  int bumperIndex = 0, roofIndex = 0, wooferIndex = 0;
  int tireFrontIndex = 0, tireRearIndex = 0, rimFrontIndex = 0, rimRearIndex = 0;
  int wheelSpinnerFrontIndex = 0, wheelSpinnerRearIndex = 0, wheelLedFrontIndex = 0, wheelLedRearIndex = 0;
  std::array<int, 4> silencerAccessoriesIndex{0, 0, 0, 0};  // per silencer mount
  int bumperAccessories_Top_Index = 0, bumperAccessories_Bottom_Index = 0;
  int bumperAccessories_TopLeft_Index = 0, bumperAccessories_TopRight_Index = 0;
  int bumperChains_Index = 0, engineSoundIndex = 0, hornSoundIndex = 0, steeringIndex = 0;
  int silencerIndex = 0, mudguardRodIndex = 0, frontIndicatorLightIndex = 0, rearIndicatorLightIndex = 0;

  // One copy of every silencer item on mount 0 (empty where the item has no
  // template), only the chosen one shown.
  std::vector<eng::Ref<eng::GameObject>> silencerGo;
  eng::Ref<eng::GameObject> thisObject;                 // the tractor itself
  std::vector<eng::Ref<eng::GameObject>> silencerQtty;  // extra silencer copies on mounts 1 and up

  eng::Ref<eng::GameObject> current_Bumper_Go, current_Steering_Go, current_Roof_Go, current_Woofer_Go;
  eng::Ref<TireProfile> current_Tire_FL_Go, current_Tire_FR_Go, current_Tire_RL_Go, current_Tire_RR_Go;
  eng::Ref<eng::GameObject> current_Rim_FL_Go, current_Rim_FR_Go, current_Rim_RL_Go, current_Rim_RR_Go;
  eng::Ref<WheelSpinner> current_WheelSpinner_FL_Go, current_WheelSpinner_FR_Go, current_WheelSpinner_RL_Go,
      current_WheelSpinner_RR_Go;
  eng::Ref<eng::GameObject> current_WheelLed_FL_Go, current_WheelLed_FR_Go, current_WheelLed_RL_Go,
      current_WheelLed_RR_Go;
  std::array<eng::Ref<eng::GameObject>, 4> current_SilencerAccessories_Go;  // per silencer mount
  eng::Ref<eng::GameObject> current_BumperAccessories_Top_Go, current_BumperAccessories_Bottom_Go,
      current_BumperAccessories_TopLeft_Go, current_BumperAccessories_TopRight_Go, bumperChains_Go,
      current_MudguardRod_Go, current_FrontIndicatorLight_Go, current_RearIndicatorLight_Go;

  // The wheel slots: the controller's wheel model transforms, which receive the tyres.
  eng::Ref<eng::Transform> tempTireFL, tempTireFR, tempTireRL, tempTireRR;

  int defaultEngineClip = 0;  // authored: engine sound used when none is stored
  eng::Ref<eng::VehicleController> carController;
  eng::Ref<eng::Transform> vehicleChassis;                // the controller's chassis object
  float rotAngle = 0.f;                                   // authored: degrees of pitch for Wheelie()
  eng::Ref<eng::Transform> tractorRoot;                   // "ChassisOffset", or the tractor itself
  eng::Ref<eng::Transform> wheelFLOffset, wheelFROffset;  // "FL_WheelOffset", "FR_WheelOffset"
  eng::Ref<eng::Light> realtime_headlight;                // authored: follows the low beam

  // Tyre size and width factors shown now, and the template's defaults.
  float wheelScaleFront = 1.f, wheelWidthFront = 1.f, wheelScaleRear = 1.f, wheelWidthRear = 1.f;
  float defaultWheelScaleFront = 0.4f, defaultWheelWidthFront = 1.f;  // authored
  float defaultWheelScaleRear = 0.611f, defaultWheelWidthRear = 1.f;  // authored

  // Tuning shown now: camber in degrees, suspension 0..1 (higher rests the body higher).
  float camberValueFront = 0.f, camberValueRear = 0.f;
  float suspensionValueFront = 0.f, suspensionValueRear = 0.f;

  eng::Ref<BumperProfile> currentBumperProfile;                // attach points of the placed bumper
  eng::Ref<eng::GameObject> decalMeshTempGo, decalTextTempGo;  // last looked-up "Decal" / "Text"
  std::vector<eng::Ref<eng::MeshRenderer>> meshRenderers;      // gathered by ResetToDefaultsTochan

  // ---- Life cycle --------------------------------------------------------
  void Awake() override;   // wheel slots from the controller, placeholder wheels removed
  void Start() override;   // rebuilds the stored state (first frame the tractor is active)
  void Update() override;  // realtime_headlight follows the low beam

  // ---- Ownership and visibility ------------------------------------------
  void Init();
  bool GetVehicleUnlockState() const;
  void UnlockVehicle();
  void SetActive(bool value);

  // ---- Body attachments --------------------------------------------------
  void PreviewBumper(int index);
  void ConfirmBumper();
  void PreviewRoof(int index);
  void ConfirmRoof();
  void PreviewWoofer(int index);
  void ConfirmWoofer();
  void PreviewSteering(int index);
  void ConfirmSteering();
  void PreviewMudguardRod(int index);
  void ConfirmMudguardRod();
  void PreviewFrontIndicatorLight(int index);
  void ConfirmFrontIndicatorLight();
  void PreviewRearIndicatorLight(int index);
  void ConfirmRearIndicatorLight();
  void PreviewBumperAccessoryTop(int index);
  void PreviewBumperAccessoryBottom(int index);
  void ConfirmBumperAccessories();  // top and bottom
  void PreviewBumperFlagLeft(int index);
  void PreviewBumperFlagRight(int index);
  void ConfirmBumperFlags();  // left and right
  void PreviewBumperChains(int index);
  void ConfirmBumperChains();
  // mode 0 = both mounts (top then bottom / left then right), 1 = first, 2 = second.
  void PreviewBumperAccessory(int index, int mode);
  void PreviewBumperFlag(int index, int mode);
  std::vector<std::string> BumperAccessoryFilters() const;  // "All", "TOP", "BOTTOM"
  std::vector<std::string> BumperFlagFilters() const;       // "All", "LEFT", "RIGHT"
  void RoofHeightAdjust();

  void PreviewSilencer(int index, int qtty);
  void SilencerQtty(int qtty);
  void ClearSilencerQtty();
  void ConfirmSilencer(int index, int qtty);
  void ResetSilencer();
  void PreviewSilencerAccessoriesList(int accessoryIndex, int qttyIndex);
  // mode 0 = every mounted silencer, 1..4 = silencer 0..3.
  void PreviewSilencerAccessory(int index, int mode);
  std::vector<std::string> SilencerAccessoryFilters() const;  // "ALL", "1", ... per mounted silencer
  void ResetSilencerAccessories();
  void ConfirmSilencerAccessories();

  // ---- Wheels ------------------------------------------------------------
  void PreviewTireFront(int index);
  void PreviewTireRear(int index);
  void PreviewTire(int index, int mode);  // mode 0 both, 1 front, 2 rear
  void ConfirmTire();
  void PreviewRimFront(int index);
  void PreviewRimRear(int index);
  void PreviewRim(int index, int mode);
  void ConfirmRim();
  void PreviewWheelSpinnerFront(int index);
  void PreviewWheelSpinnerRear(int index);
  void PreviewSpinner(int index, int mode);
  void ConfirmWheelSpinner();
  void PreviewWheelLedFront(int index);
  void PreviewWheelLedRear(int index);
  void PreviewWheelLed(int index, int mode);
  void ConfirmWheelLed();
  std::vector<std::string> TireFilters() const;  // "All", "FRONT", "REAR"
  void PreviewTireSize(float value, int mode);
  void PreviewTireWidth(float value, int mode);
  void ConfirmTireSizeWidth();
  void ResetTireSizeWidth();
  void ScaleTireFront();
  void ScaleTireRear();

  // ---- Paint -------------------------------------------------------------
  static void ChangeColor(const MaterialList& mat, eng::vec4 color);
  static void ChangeMatFactor(const MaterialList& mat, float metalic, float smoothness);
  static void ChangeColor2(const MaterialList& mat, eng::vec4 color);
  static void ChangeMatFactor2(const MaterialList& mat, float metalic, float smoothness);
  void ChangeTireColor(eng::vec4 color);
  void ChangeTireColorFactor(float metalic, float smoothness);
  void ChangeRimColor(eng::vec4 color);
  void ChangeRimColorFactor(float metalic, float smoothness);
  void ChangeBumperColor(eng::vec4 color);
  void ChangeBumperColorFactor(float metalic, float smoothness);
  void ChangeRoofColor(eng::vec4 color);
  void ChangeRoofColorFactor(float metalic, float smoothness);
  void ChangeWooferColor(eng::vec4 color);
  void ChangeWooferColorFactor(float metalic, float smoothness);
  void ChangeSilencerColor(eng::vec4 color);
  void ChangeSilencerColorFactor(float metalic, float smoothness);
  static std::string StringToColorProfile(const ColorProfile& profile);
  static ColorProfile StringToColorProfile(const std::string& value);
  ColorProfile GetSavedColor(const std::string& key, const std::string& defaultProfile) const;
  void SetSavedColor(const std::string& key, const ColorProfile& profile);
  void ConfirmTireColor(const ColorProfile& profile);
  void ConfirmRimColor(const ColorProfile& profile);
  void ConfirmBumperColor(const ColorProfile& profile);
  void ConfirmRoofColor(const ColorProfile& profile);
  void ConfirmWooferColor(const ColorProfile& profile);
  void ConfirmSilencerColor(const ColorProfile& profile);
  void ResetTireColor();
  void ResetRimColor();
  void ResetBumperColor();
  void ResetRoofColor();
  void ResetWooferColor();
  void ResetSilencerColor();
  void ResetColors();

  // ---- Decals (type 0 = music system, 1 = front bumper; mode 0 none, 1 picture, 2 text)
  void PreviewWooferDecal(int index);
  void PreviewFrontBumperDecal(int index);
  void PreviewWooferDecalText(const std::string& value);
  void PreviewFrontBumperDecalText(const std::string& value);
  void ResetDecal(int decalType);
  int DecalIndex(int decalType) const;
  std::string DecalText(int decalType) const;
  void ConfirmDecal(int decalType, int decalIndex, const std::string& decalText);

  // ---- Upgrades, tuning, sounds, poses -----------------------------------
  VehicleUpgradeProfile GetCurrentSpeedProfile();
  VehicleUpgradeProfile GetCurrentHandlingProfile();
  VehicleUpgradeProfile GetCurrentBrakingProfile();
  int UpgradeSpeed();
  int UpgradeHandling();
  int UpgradeBraking();
  void ChangeCambers(float camberAngle, int mode);  // mode 0 both, 1 front, 2 rear
  void CambersFront();
  void CambersRear();
  void ChangeSuspension(float targetPosition, int mode);
  void SuspensionFront();
  void SuspensionRear();
  void ResetTuning();
  void ConfirmTuning();
  // Answer the running clip the garage plays as a sample (null without an item).
  std::shared_ptr<eng::AudioClip> PreviewEngineSound(int index);
  std::shared_ptr<eng::AudioClip> PreviewHornSound(int index);
  void ConfirmEngineSound();
  void ConfirmHornSound();
  // The stored engine item, changing nothing; null when the list has none.
  const EngineModificationItem* GetSavedEngineItem() const;
  void Wheelie();
  void ResetToDefaultsTochan();

  // Per-tractor preference key: vehicleName + suffix.
  std::string Key(std::string_view suffixText) const;

 private:
  // Slot plumbing shared by the single-object slots (attachments file).
  enum ResetFlags { kResetPosition = 1, kResetRotation = 2, kResetScale = 4 };
  struct SingleSlot;
  bool PreviewSingle(int index, const SingleSlot& slot);
  // The stored index of a slot; a value outside its list (a list shortened
  // after the choice was stored) gives the slot's default, with a log line.
  int StoredIndex(const char* suffixText, int defaultIndex, size_t listSize) const;
  static const eng::Template* TemplateAt(const VehicleModificationProfile* list, int index);
  static size_t ListSize(const VehicleModificationProfile* list);
  static eng::GameObject* Place(const eng::Template& recipe, eng::Transform* mount, int resetFlags);

  void PreviewTireAxle(bool front, int index);
  void PreviewWheelItemAxle(int kind, bool front, int index);
  void LiftWheelModels(bool front, float offsetY);
  // Wheel-model lift for a tyre scale s (1 = the tyre template's own size).
  static float FrontTyreLift(float s);
  static float RearTyreLift(float s);
  // Lifts the wheel models for tyres at their templates' own size.
  void LiftBaseSizeTyres();
  void MoveFrontWheelModelsToOffsets();
  void ApplyEngineSound(const EngineModificationItem& item);
  void ApplyHornSound(const HornModificationItem& item);
  void BuildSilencerCopies();
  void ApplyStartSpeedUpgrade();
  void ApplyStartHandlingAndBraking();
  void FindPoseTransforms();
  void TakeWheelSlots();
  void PrepareWheelSlots();
  eng::VehicleWheel* Wheel(int which) const;  // 0 FL, 1 FR, 2 RL, 3 RR
  void ClearSleeping();
  void ApplyPreviewDecal(eng::GameObject* part, int index);
  void SetPartText(eng::GameObject* part, const std::string& value);
  static void HideDecalChildren(eng::GameObject* part);

  bool started_ = false;
};

}  // namespace game
