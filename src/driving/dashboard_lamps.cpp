/*
 * Each frame this first scales the held pedals, which need no tractor, and then reads the
 * registered player tractor's light and indicator state to recolour the lamps. With no tractor
 * registered, the lamps keep their last colours. Colours, scales and visibility are compared
 * before they are written, so an unchanged state causes no writes.
 */
#include "driving/dashboard_lamps.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/vehiclephysics/drive_button.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"

namespace game {

namespace {
void Tint(const eng::Ref<eng::ui::Image>& img, eng::vec4 c) {
  if (img && img->color != c) img->color = c;
}
}  // namespace

void DashboardLamps::Update() {
  for (const eng::Ref<eng::DriveButton>& b : pedals) {
    if (!b) continue;
    eng::vec3 want(b->pressing ? 0.93f : 1.f);
    if (b->transform()->localScale() != want) b->transform()->SetLocalScale(want);
  }
  eng::VehicleSceneManager* m = eng::VehicleSceneManager::Instance();
  eng::VehicleController* car = m ? m->activePlayerVehicle.get() : nullptr;
  // The pedals above have already been handled, so they respond even before a tractor is
  // registered.
  if (!car) return;
  // The tractor's lamps are lit during the first half of each blink second.
  bool lit = std::fmod(car->indicatorTimer, 1.f) < 0.5f;
  eng::IndicatorsOn on = car->indicatorsOn;
  Tint(leftIndicator, on == eng::IndicatorsOn::Left && lit ? indicatorColor : offColor);
  Tint(rightIndicator, on == eng::IndicatorsOn::Right && lit ? indicatorColor : offColor);
  Tint(hazard, on == eng::IndicatorsOn::All && lit ? hazardColor : offColor);
  // High beam counts only with low beam on as well; exactly one of the two icons is then left
  // showing.
  bool high = car->highBeamHeadLightsOn && car->lowBeamHeadLightsOn;
  Tint(lowBeam, high ? highBeamColor : car->lowBeamHeadLightsOn ? lowBeamColor : offColor);
  if (highBeam && highBeam->gameObject()->activeSelf() != high) highBeam->gameObject()->SetActive(high);
  if (lowBeam && lowBeam->gameObject()->activeSelf() == high) lowBeam->gameObject()->SetActive(!high);
}

}  // namespace game
