// The paint screen (screens 5, 6, 7, 8, 15 and 20): every change of the
// picker or a finish slider is previewed on that part of the tractor on
// display; the purchase control pays the flat paint price and stores the
// colour and finish.

#include "garage/menu_manager.h"
#include "garage/ui_color_picker.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicle/vehicle_profile.h"

namespace game {
namespace {

// The part a paint screen paints, as the profile's three operations.
struct PaintPart {
  void (VehicleProfile::*preview)(eng::vec4);
  void (VehicleProfile::*finish)(float, float);
  void (VehicleProfile::*confirm)(const ColorProfile&);
};

const PaintPart* PartOfScreen(int screen) {
  static const PaintPart kTyres{&VehicleProfile::ChangeTireColor, &VehicleProfile::ChangeTireColorFactor,
                                &VehicleProfile::ConfirmTireColor};
  static const PaintPart kRims{&VehicleProfile::ChangeRimColor, &VehicleProfile::ChangeRimColorFactor,
                               &VehicleProfile::ConfirmRimColor};
  static const PaintPart kBumper{&VehicleProfile::ChangeBumperColor, &VehicleProfile::ChangeBumperColorFactor,
                                 &VehicleProfile::ConfirmBumperColor};
  static const PaintPart kRoof{&VehicleProfile::ChangeRoofColor, &VehicleProfile::ChangeRoofColorFactor,
                               &VehicleProfile::ConfirmRoofColor};
  static const PaintPart kWoofer{&VehicleProfile::ChangeWooferColor, &VehicleProfile::ChangeWooferColorFactor,
                                 &VehicleProfile::ConfirmWooferColor};
  static const PaintPart kSilencer{&VehicleProfile::ChangeSilencerColor, &VehicleProfile::ChangeSilencerColorFactor,
                                   &VehicleProfile::ConfirmSilencerColor};
  switch (screen) {
    case 5:
      return &kTyres;
    case 6:
      return &kRims;
    case 7:
      return &kBumper;
    case 8:
      return &kRoof;
    case 15:
      return &kWoofer;
    case 20:
      return &kSilencer;
    default:
      return nullptr;
  }
}

}  // namespace

void MenuManager::OnPaintUpdate() {
  const PaintPart* part = PartOfScreen(currentScreenIndex);
  VehicleProfile* t = CurrentVehicle();
  if (!part || !t || !colorPicker) return;
  (t->*part->preview)(colorPicker->color);
}

void MenuManager::OnPaintFactorUpdate() {
  const PaintPart* part = PartOfScreen(currentScreenIndex);
  VehicleProfile* t = CurrentVehicle();
  if (!part || !t) return;
  (t->*part->finish)(metalicSlider ? metalicSlider->value() : 0.f, roughnessSlider ? roughnessSlider->value() : 0.f);
}

void MenuManager::PaintConfirm() {
  const PaintPart* part = PartOfScreen(currentScreenIndex);
  VehicleProfile* t = CurrentVehicle();
  if (!part || !t) return;
  ColorProfile profile;
  profile.color = colorPicker ? colorPicker->color : eng::vec4(1.f);
  profile.metalic = metalicSlider ? metalicSlider->value() : 0.f;
  profile.roughness = roughnessSlider ? roughnessSlider->value() : 0.f;
  // Every confirmation charges the paint price, whatever was changed.
  if (!PayAndStore(paintCost, [&] { (t->*part->confirm)(profile); })) return;
  ColorCostText(paintCostText.get(), paintCost);
}

}  // namespace game
