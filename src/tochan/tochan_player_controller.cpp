/*
 * Caches the object's vehicle controller once, then holds that controller's throttle at or above
 * minGas every frame.
 */
#include "tochan/tochan_player_controller.h"

#include "platform/core/game_object.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace game {

void TochanPlayerController::Start() {
  carController = gameObject()->GetComponent<eng::VehicleController>();
  if (carController) carController->StartEngine();
}

void TochanPlayerController::Update() {
  if (!carController) return;
  // With minGas 0.3, an input of 0.1 becomes 0.3 while 0.8 stays.
  if (carController->gasInput < minGas) carController->gasInput = minGas;
  gasInput = carController->gasInput;
}

}  // namespace game
