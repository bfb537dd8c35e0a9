// Upgrade levels, camber and suspension tuning, engine and horn sounds, the
// wheelie pose and the plain factory look of the Tochan opponent.

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "playerdata/constants.h"
#include "playerdata/stored_range.h"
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

// What a handling or braking level does in driving, per level bought, on a
// copy that starts with it (a copy that already exists keeps what it had, as
// with the speed level). Handling: the steering reaches its angle sooner and
// the tyres hold more sideways. Braking: more brake torque, and tyres that
// hold more under braking, because a tractor whose brakes already lock the
// tyres (with ABS holding them at the grip limit) stops no shorter on torque
// alone. Level 0 leaves the template exactly as authored.
namespace upgrade_effect {
constexpr float kSteeringSpeed = 0.12f;  // share of the authored steering speed
constexpr float kSideGrip = 0.05f;       // share of the sideways friction stiffness
constexpr float kBrakeTorque = 0.1f;     // share of the authored brake torque
constexpr float kBrakeGrip = 0.05f;      // share of the forward friction stiffness
}  // namespace upgrade_effect

void VehicleProfile::ApplyStartHandlingAndBraking() {
  GetCurrentHandlingProfile();
  GetCurrentBrakingProfile();
  if (!carController) return;
  const float handling = static_cast<float>(currentHandlingIndex);
  const float braking = static_cast<float>(currentBrakingIndex);
  carController->steering.steeringSpeed *= 1.f + upgrade_effect::kSteeringSpeed * handling;
  carController->brakeTorque *= 1.f + upgrade_effect::kBrakeTorque * braking;
  for (eng::VehicleWheel* wheel : carController->AllWheels()) {
    eng::WheelCollider* physics = wheel ? wheel->wheelCollider() : nullptr;
    if (!physics) continue;
    physics->sidewaysFriction.stiffness *= 1.f + upgrade_effect::kSideGrip * handling;
    physics->forwardFriction.stiffness *= 1.f + upgrade_effect::kBrakeGrip * braking;
  }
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
  ByAxle(
      mode, [&] { camberValueFront = camberAngle; }, [&] { camberValueRear = camberAngle; });
  CambersFront();
  CambersRear();
  ClearSleeping();
}

void VehicleProfile::ChangeSuspension(float targetPosition, int mode) {
  targetPosition = eng::Clamp01(targetPosition);
  ByAxle(
      mode, [&] { suspensionValueFront = targetPosition; }, [&] { suspensionValueRear = targetPosition; });
  SuspensionFront();
  SuspensionRear();
  ClearSleeping();
}

void VehicleProfile::ResetTuning() {
  camberValueFront = kCamberRange.Read(Key(suffix::CamberTuningFront), 0.f);
  camberValueRear = kCamberRange.Read(Key(suffix::CamberTuningRear), 0.f);
  suspensionValueFront = kSuspensionRange.Read(Key(suffix::SuspensionTuningFront), 0.5f);
  suspensionValueRear = kSuspensionRange.Read(Key(suffix::SuspensionTuningRear), 0.5f);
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

void VehicleProfile::CambersFront() {
  for (int w : {0, 1})
    if (eng::VehicleWheel* wheel = Wheel(w)) wheel->camber = camberValueFront;
}

void VehicleProfile::CambersRear() {
  for (int w : {2, 3})
    if (eng::VehicleWheel* wheel = Wheel(w)) wheel->camber = camberValueRear;
}

namespace {
// The spring's rest point as a fraction of the travel (0 fully extended),
// so a higher setting rests the body higher; strength and damper are kept.
void SetSpringTarget(eng::VehicleWheel* wheel, float setting) {
  if (!wheel) return;
  if (eng::WheelCollider* physics = wheel->wheelCollider()) {
    eng::JointSpring spring = physics->suspensionSpring;
    spring.targetPosition = 1.f - setting;
    physics->suspensionSpring = spring;
  }
}
}  // namespace

void VehicleProfile::SuspensionFront() {
  SetSpringTarget(Wheel(0), suspensionValueFront);
  SetSpringTarget(Wheel(1), suspensionValueFront);
}

void VehicleProfile::SuspensionRear() {
  SetSpringTarget(Wheel(2), suspensionValueRear);
  SetSpringTarget(Wheel(3), suspensionValueRear);
}

// A sleeping body would not notice the new wheel settings until something
// pushed it.
void VehicleProfile::ClearSleeping() {
  if (carController) carController->isSleeping = false;
}

// ---- Sounds --------------------------------------------------------------------

namespace {
template <class Item>
const Item* ItemAt(const std::vector<Item>* items, int index) {
  if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return nullptr;
  return &(*items)[static_cast<size_t>(index)];
}
}  // namespace

// Answers the running clip, which the garage plays as the card's sample.
// The sound already applied is only answered, so tapping its card again
// does not restart the engine sources.
std::shared_ptr<eng::AudioClip> VehicleProfile::PreviewEngineSound(int index) {
  const auto* items = engineSoundList ? &engineSoundList->items : nullptr;
  if (index == engineSoundIndex) {
    const EngineModificationItem* item = ItemAt(items, index);
    return item ? item->highClip : nullptr;
  }
  if (index < 0) index = StoredIndex(suffix::EngineSound, defaultEngineClip, items ? items->size() : 0);
  engineSoundIndex = index;
  const EngineModificationItem* item = ItemAt(items, index);
  if (!item) return nullptr;
  ApplyEngineSound(*item);
  return item->highClip;
}

std::shared_ptr<eng::AudioClip> VehicleProfile::PreviewHornSound(int index) {
  const auto* items = hornSoundList ? &hornSoundList->items : nullptr;
  if (index != hornSoundIndex) {
    if (index < 0) index = StoredIndex(suffix::HornSound, 0, items ? items->size() : 0);
    hornSoundIndex = index;
    if (const HornModificationItem* item = ItemAt(items, index)) ApplyHornSound(*item);
  }
  const HornModificationItem* shown = ItemAt(items, hornSoundIndex);
  return shown ? shown->clip : nullptr;
}

void VehicleProfile::ApplyEngineSound(const EngineModificationItem& item) {
  if (!carController) return;
  carController->ChangeEngineHighClip(item.highClip);
  carController->ChangeEngineIdleClip(item.idleClip);
  carController->minEngineSoundPitch = item.minPitch;
  carController->maxEngineSoundPitch = item.maxPitch;
  carController->minEngineSoundVolume = item.minVolume;
  carController->maxEngineSoundVolume = item.maxVolume;
  carController->idleEngineSoundVolume = item.idleVolume;
}

void VehicleProfile::ApplyHornSound(const HornModificationItem& item) {
  if (carController) carController->ChangeHornClip(item.clip);
}

void VehicleProfile::ConfirmEngineSound() { eng::PrefsStore::SetInt(Key(suffix::EngineSound), engineSoundIndex); }
void VehicleProfile::ConfirmHornSound() { eng::PrefsStore::SetInt(Key(suffix::HornSound), hornSoundIndex); }

const EngineModificationItem* VehicleProfile::GetSavedEngineItem() const {
  if (!engineSoundList || engineSoundList->items.empty()) return nullptr;
  const int index = StoredIndex(suffix::EngineSound, defaultEngineClip, engineSoundList->items.size());
  if (index < 0 || static_cast<size_t>(index) >= engineSoundList->items.size()) return nullptr;
  return &engineSoundList->items[static_cast<size_t>(index)];
}

// ---- Poses -----------------------------------------------------------------------

// Turns the body about the "ChassisOffset" pivot by rotAngle: the chassis
// takes the pivot's pose as it stood, then the pivot tips, and the front
// wheel models follow the wheel markers under the pivot.
void VehicleProfile::Wheelie() {
  if (!tractorRoot) return;
  const eng::quat r = tractorRoot->rotation();
  const eng::vec3 p = tractorRoot->position();
  const eng::vec3 l = tractorRoot->localPosition();
  if (vehicleChassis) vehicleChassis->SetPositionAndRotation(p + r * (-l), r);
  tractorRoot->SetLocalRotation(eng::AngleAxis(rotAngle, eng::kRight));
  MoveFrontWheelModelsToOffsets();
}

namespace {

void SetFactoryPaint(eng::Material& m, const ColorProfile& p) {
  m.SetColor("_Color", p.color);
  m.SetFloat("_Metallic", p.metalic);
  m.SetFloat("_Glossiness", p.roughness);
}

}  // namespace

// The Tochan opponent is the player's own model in plain factory trim: no
// bumper, roof, music system or steering wheel, default wheels, one
// silencer, and factory paint on its own material copies so the player's
// paint on the shared materials does not reach it.
void VehicleProfile::ResetToDefaultsTochan() {
  if (current_Woofer_Go) HideDecalChildren(current_Woofer_Go.get());
  if (current_Bumper_Go) HideDecalChildren(current_Bumper_Go.get());

  if (current_Bumper_Go) current_Bumper_Go->SetActive(false);
  bumperIndex = 0;
  if (current_Roof_Go) current_Roof_Go->SetActive(false);
  roofIndex = 0;
  if (current_Woofer_Go) current_Woofer_Go->SetActive(false);
  wooferIndex = 0;
  if (bumperChains_Go) bumperChains_Go->SetActive(false);
  bumperChains_Index = 0;

  PreviewTireFront(0);
  PreviewRimFront(0);
  PreviewWheelSpinnerFront(0);
  PreviewWheelLedFront(0);
  PreviewTireRear(2);
  PreviewRimRear(0);
  PreviewWheelSpinnerRear(0);
  PreviewWheelLedRear(0);
  // The new tyres keep their templates' size, so the wheel models must sit
  // for that size, not keep the lift of the size stored for the player's
  // copy (bigger stored tyres would leave these floating, smaller ones sunk).
  LiftBaseSizeTyres();

  if (current_Steering_Go) current_Steering_Go->SetActive(false);
  steeringIndex = 0;

  if (silencerIndex >= 0 && static_cast<size_t>(silencerIndex) < silencerGo.size() && silencerGo[silencerIndex])
    silencerGo[silencerIndex]->SetActive(false);
  silencerIndex = 0;
  if (!silencerGo.empty() && silencerGo[0]) silencerGo[0]->SetActive(true);
  SilencerQtty(0);
  PreviewSilencerAccessory(0, 0);

  // The factory paint as the default strings give it; a profile that never
  // built them falls back to its default ColorProfile fields.
  const ColorProfile rim = ColorFromString(defaultRimColorStr, ColorToString(defaultRimColor));
  const ColorProfile tyre = ColorFromString(defaultTireColorStr, ColorToString(defaultTireColor));
  const ColorProfile silencer = ColorFromString(defaultSilencerColorStr, ColorToString(defaultSilencerColor));
  const std::pair<const MaterialList*, const ColorProfile*> groups[3] = {
      {&wheelMaterials, &rim}, {&tireMaterials, &tyre}, {&silencerMaterials, &silencer}};

  meshRenderers.clear();
  for (eng::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(false)) {
    meshRenderers.push_back(renderer);
    // Compare against the shared assets as they were: once the renderer has
    // its own copies, sharedMaterials() answers those.
    const std::vector<std::shared_ptr<eng::Material>> shared = renderer->sharedMaterials();
    for (size_t slot = 0; slot < shared.size(); ++slot) {
      for (const auto& [materials, paint] : groups) {
        for (const auto& m : *materials) {
          if (!m || shared[slot] != m) continue;
          std::vector<std::shared_ptr<eng::Material>> own = renderer->materials();
          if (slot < own.size() && own[slot]) SetFactoryPaint(*own[slot], *paint);
        }
      }
    }
  }
}

}  // namespace game
