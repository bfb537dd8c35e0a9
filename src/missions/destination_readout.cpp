/*
 * Each frame finds the current mission's active marker and the tractor, hides the readout's
 * children if either is lacking, and otherwise writes the distance and turns the arrow. Distance
 * is measured in 3D from the tractor, while the arrow uses only the ground plane.
 */
#include "missions/destination_readout.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "missions/level_item.h"
#include "missions/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace game {

std::string DestinationReadout::DistanceLabel(float metres) {
  char buf[32];
  if (metres < 1000.f)
    std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(metres));
  else
    std::snprintf(buf, sizeof buf, "%.1f km", metres / 1000.f);
  return buf;
}

float DestinationReadout::ArrowAngle(eng::vec3 from, eng::vec3 forward, eng::vec3 to) {
  eng::vec2 f(forward.x, forward.z), d(to.x - from.x, to.z - from.z);
  // With no direction on the ground, as when looking straight down or standing on the target, the
  // arrow is left pointing up.
  if (glm::length(f) < 1e-4f || glm::length(d) < 1e-4f) return 0;
  // Heading of each on the ground (0 along +Z, growing clockwise seen from above).
  float hf = std::atan2(f.x, f.y), hd = std::atan2(d.x, d.y);
  // Facing +Z with the destination towards +X gives 0 - 90 = -90, a clockwise turn. The loops pick
  // the short way round: headings 170 and -170 give 340, then -20.
  float a = glm::degrees(hf - hd);
  while (a > 180.f) a -= 360.f;
  while (a < -180.f) a += 360.f;
  return a;
}

void DestinationReadout::LateUpdate() {
  LevelManager* runner = LevelManager::Instance();
  LevelItem* mission = runner ? runner->currentMission() : nullptr;
  const bool show = mission && mission->marker && mission->marker->activeInHierarchy() && runner->tractor;
  // Only the children are switched, so this component's own object stays active and can show them
  // again.
  for (eng::Transform* child : transform()->children()) child->gameObject()->SetActive(show);
  if (!show) return;
  eng::vec3 from = runner->tractor->transform()->position();
  eng::vec3 to = mission->marker->transform()->position();
  if (distanceText) distanceText->text = DistanceLabel(glm::length(to - from));
  eng::Camera* cam = eng::Camera::main();
  eng::vec3 forward = cam ? cam->transform()->forward() : runner->tractor->transform()->forward();
  if (arrow) arrow->SetLocalEulerAngles({0, 0, ArrowAngle(from, forward, to)});
}

}  // namespace game
