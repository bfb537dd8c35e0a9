// Wheels: a tyre model per axle placed in the controller's wheel slots, the
// rim, spinner and LED ring on each tyre's turning part, and the size and
// width factors that scale the tyres and lift the wheel models so a bigger
// tyre does not sink into the ground.

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "playerdata/constants.h"
#include "playerdata/stored_range.h"
#include "vehicle/extension_methods.h"
#include "vehicle/tire_profile.h"
#include "vehicle/vehicle_profile.h"
#include "vehicle/wheel_spinner.h"

namespace game {

namespace {

// PreviewWheelItemAxle takes these as a plain int. It tests for kRim and kSpinner by name and
// treats any other value as an LED ring, so a new kind needs its own case there.
enum WheelItemKind { kRim = 0, kSpinner = 1, kLed = 2 };

// The size factor maps onto these scales: factor 0.4 front / 0.4 rear gives
// the templates' base tyre (s = 1 front), factor 1 the biggest.
constexpr float kFrontScaleFactor = 2.5f;
// At size factor 0.4 the rear scale is 0.4 * 1.5275 = 0.611. The rear template stands at its
// authored size only near factor 0.655, where s reaches 1.
constexpr float kRearScaleFactor = 1.5275f;

}  // namespace

// ---- Tyres -----------------------------------------------------------------

void VehicleProfile::PreviewTireAxle(bool front, int index) {
  // The field holds the index now shown, which may differ from the stored one until ConfirmTire
  // runs. Asking for the same index returns before anything is destroyed, so repeated taps cost
  // nothing.
  int& field = front ? tireFrontIndex : tireRearIndex;
  if (index == field) return;
  eng::Ref<TireProfile>& left = front ? current_Tire_FL_Go : current_Tire_RL_Go;
  eng::Ref<TireProfile>& right = front ? current_Tire_FR_Go : current_Tire_RR_Go;
  // The rims, spinners and LED rings on them go with the tyres.
  if (left) eng::Destroy(left->gameObject());
  if (right) eng::Destroy(right->gameObject());
  // Cleared before the new tyres are placed: if no template or slot is found below, the scaling
  // code sees an empty reference and skips that side.
  left.reset();
  right.reset();
  // A negative index means "back to what is stored". It is resolved only after the comparison
  // above, so -1 rebuilds the axle even when the stored tyre is the one already shown.
  if (index < 0)
    index = front ? StoredIndex(suffix::TireFront, 0, ListSize(tireList.get()))
                  : StoredIndex(suffix::TireRear, 2, ListSize(tireList.get()));
  field = index;
  // The field is set by now, so an index without a template leaves the axle bare but still counts
  // as the current choice.
  if (const eng::Template* recipe = TemplateAt(tireList.get(), index)) {
    const eng::Ref<eng::Transform>* slots[2] = {front ? &tempTireFL : &tempTireRL, front ? &tempTireFR : &tempTireRR};
    eng::Ref<TireProfile>* placed[2] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
      eng::Transform* slot = slots[side]->get();
      if (!slot) continue;
      eng::GameObject* copy = Place(*recipe, slot, kResetPosition | kResetRotation);
      if (!copy) continue;
      auto* tyre = copy->GetComponentInChildren<TireProfile>(true);
      if (!tyre) {
        // Without its TireProfile the tyre could never be found again to be
        // replaced; refuse it rather than leave it behind.
        eng::Log::Error(vehicleName + ": tyre item " + std::to_string(index) + " has no TireProfile");
        // Only this side is given up; the loop goes on and the other wheel can still get its tyre.
        eng::Destroy(copy);
        continue;
      }
      *placed[side] = tyre;
      // The fresh tyre starts at its template's size for this axle, without the size and width
      // factors. PreviewTire applies those afterwards; a caller that comes through
      // PreviewTireFront or PreviewTireRear has to see to the scale and the lift itself.
      if (tyre->scaleTrans) tyre->scaleTrans->SetLocalScale(front ? tyre->defaultFrontSize : tyre->defaultRearSize);
    }
  }
  // A new tyre always carries the stored rim, spinner and LED ring of its axle.
  if (front) {
    // These must pass -1, not the current index: the current index would match the field and
    // return early, leaving the new tyre without its rim. It also means that a rim previewed but
    // not confirmed gives way to the stored one.
    PreviewRimFront(-1);
    PreviewWheelSpinnerFront(-1);
    PreviewWheelLedFront(-1);
  } else {
    PreviewRimRear(-1);
    PreviewWheelSpinnerRear(-1);
    PreviewWheelLedRear(-1);
  }
}

void VehicleProfile::PreviewTireFront(int index) { PreviewTireAxle(true, index); }
void VehicleProfile::PreviewTireRear(int index) { PreviewTireAxle(false, index); }

// Mode 0 changes both axles, 1 the front and 2 the rear. Any other mode places no tyre, yet the
// scaling below still runs.
void VehicleProfile::PreviewTire(int index, int mode) {
  switch (mode) {
    case 2:
      PreviewTireRear(index);
      break;
    case 1:
      PreviewTireFront(index);
      break;
    case 0:
      PreviewTireFront(index);
      PreviewTireRear(index);
      break;
    default:
      break;
  }
  // Scaling has to follow the placing, since new tyres come at template size. Going back to the
  // stored tyre also brings back the stored size and width, while a preview keeps the factors now
  // in use.
  if (index < 0) {
    ResetTireSizeWidth();
  } else {
    ScaleTireFront();
    ScaleTireRear();
  }
}

// Saves both axles along with size and width, even if only one axle was previewed.
void VehicleProfile::ConfirmTire() {
  eng::PrefsStore::SetInt(Key(suffix::TireFront), tireFrontIndex);
  eng::PrefsStore::SetInt(Key(suffix::TireRear), tireRearIndex);
  ConfirmTireSizeWidth();
}

// ---- Rims, spinners, LED rings ---------------------------------------------

void VehicleProfile::PreviewWheelItemAxle(int kind, bool front, int index) {
  // The switch gathers what differs between the kinds, so the steps after it are shared. Rims and
  // LED rings are tracked as objects, spinners as components; only the array that fits the kind is
  // filled, and the other must not be dereferenced.
  int* field = nullptr;
  const VehicleModificationProfile* list = nullptr;
  const char* storedSuffix = nullptr;
  int defaultIndex = 0;
  eng::Ref<eng::GameObject>* objects[2] = {nullptr, nullptr};
  eng::Ref<WheelSpinner>* spinners[2] = {nullptr, nullptr};
  switch (kind) {
    case kRim:
      field = front ? &rimFrontIndex : &rimRearIndex;
      list = rimList.get();
      storedSuffix = front ? suffix::RimFront : suffix::RimRear;
      // The rear axle falls back to item 2 here, as the rear tyre does; spinners and LED rings
      // keep the default of 0 on both axles.
      defaultIndex = front ? 0 : 2;
      objects[0] = front ? &current_Rim_FL_Go : &current_Rim_RL_Go;
      objects[1] = front ? &current_Rim_FR_Go : &current_Rim_RR_Go;
      break;
    case kSpinner:
      field = front ? &wheelSpinnerFrontIndex : &wheelSpinnerRearIndex;
      list = wheelSpinnerList.get();
      storedSuffix = front ? suffix::WheelSpinnerFront : suffix::WheelSpinnerRear;
      spinners[0] = front ? &current_WheelSpinner_FL_Go : &current_WheelSpinner_RL_Go;
      spinners[1] = front ? &current_WheelSpinner_FR_Go : &current_WheelSpinner_RR_Go;
      break;
    default:
      field = front ? &wheelLedFrontIndex : &wheelLedRearIndex;
      list = wheelLedList.get();
      storedSuffix = front ? suffix::WheelLedFront : suffix::WheelLedRear;
      objects[0] = front ? &current_WheelLed_FL_Go : &current_WheelLed_RL_Go;
      objects[1] = front ? &current_WheelLed_FR_Go : &current_WheelLed_RR_Go;
      break;
  }
  if (index == *field) return;
  // The old pair goes before the new index is resolved, so the two never hang on the tyre
  // together.
  for (int side = 0; side < 2; ++side) {
    if (kind == kSpinner) {
      if (*spinners[side]) (*spinners[side])->DestroySpinner();
      spinners[side]->reset();
    } else {
      if (*objects[side]) eng::Destroy(objects[side]->get());
      objects[side]->reset();
    }
  }
  if (index < 0) index = StoredIndex(storedSuffix, defaultIndex, ListSize(list));
  *field = index;
  const eng::Template* recipe = TemplateAt(list, index);
  // With no template for the index, the axle simply stays without this item, and the field already
  // records that choice.
  if (!recipe) return;
  const eng::Ref<TireProfile>& leftTyre = front ? current_Tire_FL_Go : current_Tire_RL_Go;
  const eng::Ref<TireProfile>& rightTyre = front ? current_Tire_FR_Go : current_Tire_RR_Go;
  const eng::Ref<TireProfile>* tyres[2] = {&leftTyre, &rightTyre};
  for (int side = 0; side < 2; ++side) {
    TireProfile* tyre = tyres[side]->get();
    // The items hang on the tyre's turning part, so a side without a tyre gets none. This is why
    // PreviewTireAxle places its tyres before it calls here.
    if (!tyre || !tyre->tireTrans) continue;
    eng::GameObject* copy = Place(*recipe, tyre->tireTrans.get(), kResetPosition | kResetRotation | kResetScale);
    if (!copy) continue;
    if (kind != kSpinner) {
      *objects[side] = copy;
      continue;
    }
    auto* spinner = copy->GetComponentInChildren<WheelSpinner>(true);
    if (!spinner) {
      eng::Log::Error(vehicleName + ": wheel spinner item " + std::to_string(index) + " has no WheelSpinner");
      eng::Destroy(copy);
      continue;
    }
    *spinners[side] = spinner;
    // Wheels count front left 0, front right 1, rear left 2, rear right 3. The rear right spinner,
    // with side 1, therefore gets 2 + 1 = 3.
    spinner->wheelCollider = Wheel((front ? 0 : 2) + side);
    spinner->CreateFollowTrans(tyre);
  }
}

void VehicleProfile::PreviewRimFront(int index) { PreviewWheelItemAxle(kRim, true, index); }
void VehicleProfile::PreviewRimRear(int index) { PreviewWheelItemAxle(kRim, false, index); }
void VehicleProfile::PreviewWheelSpinnerFront(int index) { PreviewWheelItemAxle(kSpinner, true, index); }
void VehicleProfile::PreviewWheelSpinnerRear(int index) { PreviewWheelItemAxle(kSpinner, false, index); }
void VehicleProfile::PreviewWheelLedFront(int index) { PreviewWheelItemAxle(kLed, true, index); }
void VehicleProfile::PreviewWheelLedRear(int index) { PreviewWheelItemAxle(kLed, false, index); }

namespace {
// Modes other than 0, 1 and 2 run neither action, so an unknown mode changes nothing here.
template <class Front, class Rear>
void ByAxle(int mode, Front front, Rear rear) {
  switch (mode) {
    case 0:
      front();
      rear();
      break;
    case 1:
      front();
      break;
    case 2:
      rear();
      break;
    default:
      break;
  }
}
}  // namespace

void VehicleProfile::PreviewRim(int index, int mode) {
  ByAxle(
      mode, [&] { PreviewRimFront(index); }, [&] { PreviewRimRear(index); });
}

void VehicleProfile::PreviewSpinner(int index, int mode) {
  ByAxle(
      mode, [&] { PreviewWheelSpinnerFront(index); }, [&] { PreviewWheelSpinnerRear(index); });
}

void VehicleProfile::PreviewWheelLed(int index, int mode) {
  ByAxle(
      mode, [&] { PreviewWheelLedFront(index); }, [&] { PreviewWheelLedRear(index); });
}

// Until this saves the shown rims, the next change of tyre brings the stored ones back, because
// PreviewTireAxle asks for index -1.
void VehicleProfile::ConfirmRim() {
  eng::PrefsStore::SetInt(Key(suffix::RimFront), rimFrontIndex);
  eng::PrefsStore::SetInt(Key(suffix::RimRear), rimRearIndex);
}

void VehicleProfile::ConfirmWheelSpinner() {
  eng::PrefsStore::SetInt(Key(suffix::WheelSpinnerFront), wheelSpinnerFrontIndex);
  eng::PrefsStore::SetInt(Key(suffix::WheelSpinnerRear), wheelSpinnerRearIndex);
}

void VehicleProfile::ConfirmWheelLed() {
  eng::PrefsStore::SetInt(Key(suffix::WheelLedFront), wheelLedFrontIndex);
  eng::PrefsStore::SetInt(Key(suffix::WheelLedRear), wheelLedRearIndex);
}

std::vector<std::string> VehicleProfile::TireFilters() const { return {"All", "FRONT", "REAR"}; }

// ---- Size and width ----------------------------------------------------------

void VehicleProfile::PreviewTireSize(float value, int mode) {
  // The value is taken as given, with no clamping. Both axles are then rescaled whatever the mode,
  // which is harmless because each scale is worked out afresh from its factors.
  ByAxle(
      mode, [&] { wheelScaleFront = value; }, [&] { wheelScaleRear = value; });
  ScaleTireFront();
  ScaleTireRear();
}

void VehicleProfile::PreviewTireWidth(float value, int mode) {
  ByAxle(
      mode, [&] { wheelWidthFront = value; }, [&] { wheelWidthRear = value; });
  ScaleTireFront();
  ScaleTireRear();
}

void VehicleProfile::ConfirmTireSizeWidth() {
  eng::PrefsStore::SetFloat(Key(suffix::WheelScaleFront), wheelScaleFront);
  eng::PrefsStore::SetFloat(Key(suffix::WheelWidthFront), wheelWidthFront);
  eng::PrefsStore::SetFloat(Key(suffix::WheelScaleRear), wheelScaleRear);
  eng::PrefsStore::SetFloat(Key(suffix::WheelWidthRear), wheelWidthRear);
}

// Drops unconfirmed previews on both axles. The factors are read first, since the two scaling
// calls work from the fields.
void VehicleProfile::ResetTireSizeWidth() {
  wheelScaleFront = kTireSizeRange.Read(Key(suffix::WheelScaleFront), defaultWheelScaleFront);
  wheelWidthFront = kTireWidthRange.Read(Key(suffix::WheelWidthFront), defaultWheelWidthFront);
  wheelScaleRear = kTireSizeRange.Read(Key(suffix::WheelScaleRear), defaultWheelScaleRear);
  wheelWidthRear = kTireWidthRange.Read(Key(suffix::WheelWidthRear), defaultWheelWidthRear);
  ScaleTireFront();
  ScaleTireRear();
}

namespace {
// Size acts on the diameter (x and y) and width on z alone. With a front size factor of 0.6 and a
// width of 1.2, s is 1.5 and the scale becomes 1.5x, 1.5y, 1.2z of the base. Starting from the
// base and not from the current scale keeps repeated calls from adding up.
void ScaleTyre(const eng::Ref<TireProfile>& tyre, float s, eng::vec3 base, float width) {
  if (!tyre || !tyre->scaleTrans) return;
  tyre->scaleTrans->SetLocalScale({s * base.x, s * base.y, base.z * width});
}
}  // namespace

void VehicleProfile::ScaleTireFront() {
  const float s = wheelScaleFront * kFrontScaleFactor;
  for (const auto* tyre : {&current_Tire_FL_Go, &current_Tire_FR_Go})
    if (*tyre) ScaleTyre(*tyre, s, (*tyre)->defaultFrontSize, wheelWidthFront);
  // The lift depends on size only and is set even when the axle has no tyres.
  LiftWheelModels(true, FrontTyreLift(s));
}

void VehicleProfile::ScaleTireRear() {
  const float s = wheelScaleRear * kRearScaleFactor;
  for (const auto* tyre : {&current_Tire_RL_Go, &current_Tire_RR_Go})
    if (*tyre) ScaleTyre(*tyre, s, (*tyre)->defaultRearSize, wheelWidthRear);
  LiftWheelModels(false, RearTyreLift(s));
}

float VehicleProfile::FrontTyreLift(float s) { return ExtensionMethods::Remap(s, 1.f, 2.5f, 0.f, 0.58f); }
float VehicleProfile::RearTyreLift(float s) { return ExtensionMethods::Remap(s, 0.611f, 1.5275f, -0.285f, 0.295f); }

// Uses s = 1 on both axles because PreviewTireAxle leaves new tyres at exactly their template
// size. The stored size factors are left untouched.
void VehicleProfile::LiftBaseSizeTyres() {
  LiftWheelModels(true, FrontTyreLift(1.f));
  LiftWheelModels(false, RearTyreLift(1.f));
}

// Bigger tyres lift the wheel models so they do not sink into the ground;
// the models move at once rather than on the next alignment.
void VehicleProfile::LiftWheelModels(bool front, float offsetY) {
  for (int w : {front ? 0 : 2, front ? 1 : 3}) {
    eng::VehicleWheel* wheel = Wheel(w);
    if (!wheel) continue;
    wheel->offsetY = offsetY;
    wheel->WheelAlignPosOnly();
  }
}

// Copies world positions only, leaving the models' rotation alone. Wheelie calls it after tipping
// the pivot; called earlier, it would pick up the markers' old places.
void VehicleProfile::MoveFrontWheelModelsToOffsets() {
  const eng::Ref<eng::Transform>* offsets[2] = {&wheelFLOffset, &wheelFROffset};
  for (int w = 0; w < 2; ++w) {
    eng::VehicleWheel* wheel = Wheel(w);
    if (wheel && wheel->wheelModel && *offsets[w]) wheel->wheelModel->SetPosition((*offsets[w])->position());
  }
}

}  // namespace game
