/*
 * Feeds a fixed throttle to the vehicle controller on the same object, each frame that controller
 * allows control; without a controller it does nothing.
 */
#include "tochan/tochan_ai_vehicle.h"

#include "platform/core/game_object.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace game {

void Tochan_AI_Vehicle::Start() {
  carController = gameObject()->GetComponent<eng::VehicleController>();
  if (!carController) return;
  carController->externalController = true;
  carController->StartEngine();
}

void Tochan_AI_Vehicle::Update() {
  if (carController && carController->canControl) carController->gasInput = gasInput;
}

}  // namespace game
