// The mission branch of the driving scene's start: which mission runs, its
// route on the guide line, its trolley and the cargo riding on it.

#include "missions/level_item.h"
#include "missions/level_manager.h"
#include "missions/route_guide_line.h"
#include "platform/core/log.h"
#include "platform/physics/physics_types.h"
#include "platform/render/line_renderer.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace game {
namespace {

// The trolley and its load are looked through by the chase camera's
// line-of-sight ray (which already ignores the tractor itself), so the
// view stays above the rig instead of snapping in behind the driver.
void LookThrough(eng::GameObject* go) {
  go->SetLayer(eng::kIgnoreRaycastLayer);
  for (eng::Transform* child : go->transform()->children()) LookThrough(child->gameObject());
}

}  // namespace

int LevelManager::ClampedMissionIndex(int requested) const {
  const int count = static_cast<int>(levels.size());
  if (requested < 0) {
    eng::Log::Error("LevelManager: mission number " + std::to_string(requested + 1) +
                    " is not a mission; playing mission 1");
    return 0;
  }
  if (requested >= count) {
    eng::Log::Error("LevelManager: mission number " + std::to_string(requested + 1) + " is beyond the scene's " +
                    std::to_string(count) + " missions; playing mission " + std::to_string(count));
    return count - 1;
  }
  return requested;
}

void LevelManager::StartMission() {
  if (levels.empty()) {
    eng::Log::Error("LevelManager: this scene has no missions");
    return;
  }
  currentLevel = ClampedMissionIndex(currentLevel);
  LevelItem* mission = levels[static_cast<size_t>(currentLevel)].get();
  if (!mission) return;
  if (mission->hasStart && vehicleSpawnPoint) {
    vehicleSpawnPoint->SetPosition(mission->startPosition);
    vehicleSpawnPoint->SetEulerAngles({0, mission->startYaw, 0});
  }
  mission->gameObject()->SetActive(true);
  mission->SetEnabled(true);
  if (gpsGuideLine) {
    gpsGuideLine->SetPositions(mission->markerPoints);
    gpsGuideLine->gameObject()->SetActive(true);
  }
  if (groundGuide) groundGuide->SetRoute(mission->markerPoints);
}

void LevelManager::SpawnTrolley(eng::VehicleController* vehicle) {
  LevelItem* mission = currentMission();
  if (!vehicle || !mission || !mission->loadWithTrolly || !trolleyTemplate) return;
  eng::Transform* t = vehicle->transform();
  eng::GameObject* go = eng::Instantiate(*trolleyTemplate, t->position(), t->rotation());
  trolley = go;
  auto* trailer = go->GetComponent<eng::Trailer>();
  if (!trailer) {
    eng::Log::Error("LevelManager: the trolley template has no Trailer");
    return;
  }
  trailer->Init();
  trailer->AttachTrailer(vehicle);
  LookThrough(go);
  if (mission->cargoTemplate && trailer->cargoAttachPoint) {
    // At the attach point itself: local position zero, no local rotation.
    eng::Transform* point = trailer->cargoAttachPoint.get();
    eng::GameObject* cargo = eng::Instantiate(*mission->cargoTemplate, point, point->position(), point->rotation());
    trolleyCargo = cargo;
    LookThrough(cargo);
  }
}

}  // namespace game
