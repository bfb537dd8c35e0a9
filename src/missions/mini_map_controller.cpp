#include "missions/mini_map_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace game {

void MiniMapController::Awake() { myTransform = transform(); }

void MiniMapController::LateUpdate() { Follow(); }

void MiniMapController::Follow() {
  if (!target || !myTransform) return;
  position = target->position();
  position.y = myTransform->position().y;
  rotation = myTransform->eulerAngles();
  rotation.y = target->eulerAngles().y;
  myTransform->SetPosition(position);
  myTransform->SetEulerAngles(rotation);
}

}  // namespace game
