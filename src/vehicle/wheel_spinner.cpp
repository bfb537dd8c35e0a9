/*
 * Destroys a spinner together with its object; the follow hook does nothing.
 */
#include "vehicle/wheel_spinner.h"

#include "platform/core/game_object.h"

namespace game {

void WheelSpinner::DestroySpinner() {
  if (gameObject()) eng::Destroy(gameObject());
}

void WheelSpinner::CreateFollowTrans(TireProfile* /*profile*/) {}

}  // namespace game
