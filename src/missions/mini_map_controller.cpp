#include "missions/mini_map_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace game {

void MiniMapController::Awake() {
  myTransform = transform();
  camera_ = gameObject()->GetComponent<eng::Camera>();
}

void MiniMapController::LateUpdate() {
  Follow();
  // Draw on the frames the map refreshes; the render texture keeps the
  // last picture in between. Before there is a target the map stays drawn.
  if (camera_ && target && drawEvery > 1)
    camera_->SetEnabled(eng::Time::frameCount() % static_cast<uint64_t>(drawEvery) == 0);
}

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
