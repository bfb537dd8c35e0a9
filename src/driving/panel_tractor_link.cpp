/*
 * Compares the registry's active tractor with `linked` every frame and runs the linking steps only
 * when they differ; losing the tractor keeps the old link.
 */
#include "driving/panel_tractor_link.h"

#include "driving/camera_controller_car.h"
#include "platform/core/game_object.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"

namespace game {

void PanelTractorLink::Update() {
  eng::VehicleSceneManager* m = eng::VehicleSceneManager::Instance();
  eng::VehicleController* car = m ? m->activePlayerVehicle.get() : nullptr;
  if (!car || car == linked.get()) return;
  linked = car;
  if (orbit) orbit->target = car->transform();
  if (first_ && engineOffAtStart) {
    // Clearing the flag prevents a later automatic start; KillEngine() stops one already made.
    car->runEngineAtAwake = false;
    car->KillEngine();
  }
  first_ = false;
  if (onLinked) onLinked(*car);
}

}  // namespace game
