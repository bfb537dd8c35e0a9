// Creation, scene start-up, ownership, visibility and the headlight rule.

#include "vehicle/vehicle_profile.h"

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "playerdata/constants.h"
#include "vehicle/attachment_profiles.h"
#include "vehicle/tire_profile.h"
#include "vehicle/wheel_spinner.h"

namespace game {

std::string VehicleProfile::Key(std::string_view suffixText) const { return VehicleKey(vehicleName, suffixText); }

// Creation, in every scene, before anything else: the controller's wheel
// models become the wheel slots, and their placeholder meshes go, so the
// slots only ever show the tyres placed on them.
void VehicleProfile::Awake() {
  thisObject = gameObject();
  carController = gameObject()->GetComponent<eng::VehicleController>();
  PrepareWheelSlots();
}

void VehicleProfile::PrepareWheelSlots() {
  TakeWheelSlots();
  for (eng::Transform* slot : {tempTireFL.get(), tempTireFR.get(), tempTireRL.get(), tempTireRR.get()}) {
    if (!slot) continue;
    slot->SetLocalScale(eng::vec3(1.f));
    for (auto* renderer : slot->gameObject()->GetComponents<eng::MeshRenderer>()) eng::Destroy(renderer);
  }
}

// The first frame the tractor is active: rebuild the stored look, sounds,
// tyre sizes and speed upgrade on this copy. A hidden garage copy runs this
// the first time it is shown; showing it again does not repeat it.
void VehicleProfile::Start() {
  if (started_) return;
  started_ = true;
  // A controller created after this profile finds its wheel models only in
  // its own creation step; take the slots now if they were not there yet.
  if (!tempTireFL || !tempTireFR || !tempTireRL || !tempTireRR) PrepareWheelSlots();
  if (!isUnlocked) isUnlocked = GetVehicleUnlockState();

  PreviewBumper(-1);
  PreviewTireFront(-1);
  PreviewTireRear(-1);
  ResetTireSizeWidth();

  PreviewBumperAccessoryTop(-1);
  PreviewBumperAccessoryBottom(-1);
  PreviewBumperFlagLeft(-1);
  PreviewBumperFlagRight(-1);
  PreviewBumperChains(-1);

  PreviewWoofer(-1);
  PreviewRoof(-1);
  PreviewSteering(-1);
  PreviewMudguardRod(-1);
  PreviewFrontIndicatorLight(-1);
  PreviewRearIndicatorLight(-1);
  PreviewEngineSound(-1);
  PreviewHornSound(-1);

  BuildSilencerCopies();

  ResetColors();
  ResetDecal(0);
  ResetDecal(1);

  FindPoseTransforms();

  // The rim shader's second layer is a fixed white chrome lip.
  ChangeColor2(wheelMaterials, {1.f, 1.f, 1.f, 1.f});
  ChangeMatFactor2(wheelMaterials, 1.f, 0.75f);

  ApplyStartSpeedUpgrade();
  // What the player paid for in the garage applies to every copy that
  // starts, in every scene: the handling and braking levels and the tuning.
  ApplyStartHandlingAndBraking();
  ResetTuning();
}

void VehicleProfile::Update() {
  // The real-time light follows the low-beam headlights.
  if (!realtime_headlight || !carController) return;
  const bool on = carController->lowBeamHeadLightsOn;
  if (realtime_headlight->enabled() != on) realtime_headlight->SetEnabled(on);
}

void VehicleProfile::FindPoseTransforms() {
  if (carController && carController->chassis) vehicleChassis = carController->chassis->transform();
  eng::Transform* self = transform();
  eng::Transform* offset = self->Find("ChassisOffset");
  tractorRoot = offset ? offset : self;
  wheelFLOffset = tractorRoot->Find("FL_WheelOffset");
  wheelFROffset = tractorRoot->Find("FR_WheelOffset");
}

void VehicleProfile::ApplyStartSpeedUpgrade() {
  currentSpeedIndex = eng::PrefsStore::GetInt(Key(suffix::SpeedUpgradeLevel), 0);
  // Each bought level adds 10 km/h to this copy; copies that already exist
  // keep the top speed they started with.
  if (carController) carController->maxspeed += 10.f * static_cast<float>(currentSpeedIndex);
}

eng::VehicleWheel* VehicleProfile::Wheel(int which) const {
  return carController ? carController->Wheel(static_cast<eng::WheelCorner>(which)) : nullptr;
}

// The controller's wheel model transforms, front left, front right, rear
// left, rear right.
void VehicleProfile::TakeWheelSlots() {
  if (!carController) return;
  const eng::Ref<eng::Transform>* models[4] = {
      &carController->FrontLeftWheelTransform, &carController->FrontRightWheelTransform,
      &carController->RearLeftWheelTransform, &carController->RearRightWheelTransform};
  eng::Ref<eng::Transform>* slots[4] = {&tempTireFL, &tempTireFR, &tempTireRL, &tempTireRR};
  for (int w = 0; w < 4; ++w) {
    eng::Transform* model = models[w]->get();
    // The controller may only find its parts in its own creation step, which
    // can run after ours; the wheel's own model reference is the same object.
    if (!model)
      if (eng::VehicleWheel* wheel = Wheel(w)) model = wheel->wheelModel.get();
    if (model) *slots[w] = model;
  }
}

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
