/*
 * Watches the garage's filter index and, when it changes, copies one axle's wheel scale and width
 * from the current tractor to the sliders.
 */
#include "garage/tire_size_panel.h"

#include "garage/menu_manager.h"
#include "platform/ui/slider.h"
#include "vehicle/vehicle_profile.h"

namespace game {

void TireSizePanel::LateUpdate() {
  if (!menu) return;
  const int filter = menu->listViewFilterIndex;
  if (filter == shownFilter_) return;
  shownFilter_ = filter;
  const VehicleProfile* t = menu->CurrentVehicle();
  if (!t) return;
  // Filter 2 reads the rear axle, any other value the front.
  const bool rear = filter == 2;
  if (sizeSlider) sizeSlider->SetValueWithoutNotify(rear ? t->wheelScaleRear : t->wheelScaleFront);
  if (widthSlider) widthSlider->SetValueWithoutNotify(rear ? t->wheelWidthRear : t->wheelWidthFront);
}

}  // namespace game
