/*
 * Turns the run state into a playable scene: it collects the missions under this object, reads
 * which mission and mode were chosen, and spawns the tractor and its driver to match. Start does
 * all of this in one pass, and its steps share currentLevel, currentMode and the spawn point, so
 * their order matters. Update then only advances the elapsed-time label.
 */
#include "missions/level_manager.h"

#include <cmath>

#include "driving/character_manager.h"
#include "gameflow/global_manager.h"
#include "missions/hud_manager.h"
#include "missions/level_item.h"
#include "missions/map_player.h"
#include "missions/mini_map_controller.h"
#include "missions/mission_ads.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "vehicle/vehicle_modification_profile.h"
#include "vehicle/vehicle_profile.h"

namespace game {

eng::Ref<LevelManager> LevelManager::cache_;

LevelManager* LevelManager::Instance() { return eng::CachedInstance(cache_); }

void LevelManager::Start() {
  levels.clear();
  // The argument true takes in inactive objects too; the missions are disabled until one is
  // started.
  for (LevelItem* item : gameObject()->GetComponentsInChildren<LevelItem>(true)) levels.push_back(item);
  GlobalManager* run = GlobalManager::Instance();
  // Mission numbers count from 1 and the list from 0, so mission 4 becomes index 3. Without a run
  // state the first mission is taken.
  currentLevel = (run ? run->missionToLoadIndex : 1) - 1;
  currentMode = run ? run->gameplayMode : 0;
  mission_ads::StopTimedAds();

  if (currentMode == 1) {
    // Must come before SpawnTractor: it clamps currentLevel, which the trolley step reads through
    // currentMission, and may move the spawn point to the mission's own start.
    StartMission();
    SpawnTractor(true);
  } else if (currentMode == 0) {
    if (gpsGuideLine) {
      gpsGuideLine->SetPositionCount(0);
      gpsGuideLine->gameObject()->SetActive(false);
    }
    if (HudManager* hud = HudManager::Instance()) hud->TimeLeftUI_State(false);
    mission_ads::RequestBanner();
    SpawnTractor(false);
  } else {
    SpawnTractor(false);
  }
}

void LevelManager::Update() {
  timePassageT += eng::Time::deltaTime();
  if (timePassageText)
    timePassageText->text = "TIME PASSAD: " + std::to_string(static_cast<long long>(std::lround(timePassageT)));
}

LevelItem* LevelManager::currentMission() const {
  // The range check matters until StartMission has clamped the index, and when the scene has no
  // missions.
  if (currentMode != 1 || currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) return nullptr;
  return levels[static_cast<size_t>(currentLevel)].get();
}

void LevelManager::SpawnTractor(bool spawnTrolley) {
  GlobalManager* run = GlobalManager::Instance();
  const int index = run ? run->vehicleIndex : 0;
  if (!vehicleList || index < 0 || index >= static_cast<int>(vehicleList->vehicleTemplates.size())) {
    eng::Log::Error("LevelManager: no tractor " + std::to_string(index) + " in the tractor list");
    return;
  }
  eng::vec3 pos = vehicleSpawnPoint ? vehicleSpawnPoint->position() : eng::vec3(0.f);
  eng::quat rot = vehicleSpawnPoint ? vehicleSpawnPoint->rotation() : eng::quat(1, 0, 0, 0);
  eng::GameObject* go = eng::Instantiate(*vehicleList->vehicleTemplates[static_cast<size_t>(index)], pos, rot);
  tractor = go->GetComponent<eng::VehicleController>();
  if (miniMapController) miniMapController->target = go->transform();
  go->AddComponent<MapPlayer>();

  if (spawnTrolley) SpawnTrolley(tractor.get());

  if (driverTemplate) {
    eng::GameObject* driver = eng::Instantiate(*driverTemplate);
    auto* character = driver->GetComponentInChildren<CharacterManager>(true);
    auto* profile = go->GetComponent<VehicleProfile>();
    // The driver is posed from the tractor's profile, so both parts are needed before the seat and
    // limb targets can be linked.
    if (character && profile) {
      character->followTransform = profile->playerRoot;
      character->leftHandIK = profile->leftHandIK;
      character->rightHandIK = profile->rightHandIK;
      character->leftLegIK = profile->leftLegIK;
      character->rightLegIK = profile->rightLegIK;
    }
  }
}

}  // namespace game
