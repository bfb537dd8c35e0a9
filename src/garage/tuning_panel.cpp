/*
 * Watches the garage's filter index and, when it changes, copies one axle's camber and suspension
 * values from the current tractor to the sliders.
 */
#include "garage/tuning_panel.h"

#include "garage/menu_manager.h"
#include "platform/ui/slider.h"
#include "vehicle/vehicle_profile.h"

namespace game {

void TuningPanel::LateUpdate() {
  if (!menu) return;
  const int filter = menu->listViewFilterIndex;
  if (filter == shownFilter_) return;
  shownFilter_ = filter;
  const VehicleProfile* t = menu->CurrentVehicle();
  if (!t) return;
  const bool rear = filter == 2;
  // Setting the value with notification would report a change the player did not make.
  if (camberSlider) camberSlider->SetValueWithoutNotify(rear ? t->camberValueRear : t->camberValueFront);
  if (suspensionSlider)
    suspensionSlider->SetValueWithoutNotify(rear ? t->suspensionValueRear : t->suspensionValueFront);
}

}  // namespace game
