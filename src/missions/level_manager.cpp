#include "missions/level_manager.h"

#include <cmath>

#include "driving/character_manager.h"
#include "gameflow/global_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "settings/weather_manager.h"
#include "vehicle/vehicle_modification_profile.h"
#include "vehicle/vehicle_profile.h"

namespace game {

eng::Ref<LevelManager> LevelManager::cache_;

LevelManager* LevelManager::Instance() { return eng::CachedInstance(cache_); }

std::string LevelManager::TimePassageLabel(float seconds) {
  std::string text = kTimePassageFormat;
  // "0": the nearest whole number, halves away from zero.
  const std::string value = std::to_string(std::lround(seconds));
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

void LevelManager::Start() {
  GlobalManager* run = GlobalManager::Instance();
  currentLevel = run ? run->missionToLoadIndex - 1 : -1;
  currentMode = run ? run->gameplayMode : 0;
  AdsEnterGameplay();
  if (currentMode == 1) {
    StartMission();
  } else if (currentMode == 0) {
    StartFreeRoam();
  } else {
    SpawnTractor(false);
  }
}

void LevelManager::StartFreeRoam() {
  if (gpsGuideLine) {
    gpsGuideLine->SetPositionCount(0);
    gpsGuideLine->gameObject()->SetActive(false);
  }
  TimeLeftUIState(false);
  AdsRequestBanner();
  SpawnTractor(false);
}

void LevelManager::Update() {
  timePassageT += eng::Time::deltaTime();
  if (timePassageText) timePassageText->text = TimePassageLabel(timePassageT);
}

void LevelManager::SpawnTractor(bool spawnTrolley) {
  GlobalManager* run = GlobalManager::Instance();
  const int count = vehicleList ? static_cast<int>(vehicleList->vehicleTemplates.size()) : 0;
  int index = run ? run->vehicleIndex : 0;
  if (count == 0) {
    eng::Log::Error("LevelManager: the scene has no tractor list; nothing to drive");
    return;
  }
  // A run state from another content version may name a tractor the list
  // no longer has: drive the first one rather than read past the list.
  if (index < 0 || index >= count || !vehicleList->vehicleTemplates[index]) {
    eng::Log::Error("LevelManager: tractor " + std::to_string(index) + " is not in the tractor list (" +
                    std::to_string(count) + " tractors); spawning tractor 0");
    index = 0;
  }
  const eng::vec3 at = vehicleSpawnPoint ? vehicleSpawnPoint->position() : eng::vec3(0.f);
  const eng::quat turn = vehicleSpawnPoint ? vehicleSpawnPoint->rotation() : eng::quat(1, 0, 0, 0);
  eng::GameObject* tractor = eng::Instantiate(*vehicleList->vehicleTemplates[index], at, turn);
  playerVehicle = tractor->GetComponent<eng::VehicleController>();
  SetMiniMapTarget(tractor);

  if (spawnTrolley && MissionLoadsTrolley() && trolleyTemplate && playerVehicle) {
    eng::GameObject* t = eng::Instantiate(*trolleyTemplate, at, turn);
    trolley = t->GetComponent<eng::Trailer>();
    if (trolley) {
      trolley->Init();
      trolley->AttachTrailer(playerVehicle.get());
      LoadMissionCargo();
    }
  }

  if (driverTemplate) {
    eng::GameObject* figure = eng::Instantiate(*driverTemplate);
    driver = figure->GetComponent<CharacterManager>();
    VehicleProfile* profile = tractor->GetComponent<VehicleProfile>();
    if (driver && profile) {
      driver->followTransform = profile->playerRoot;
      driver->leftHandIK = profile->leftHandIK;
      driver->rightHandIK = profile->rightHandIK;
      driver->leftLegIK = profile->leftLegIK;
      driver->rightLegIK = profile->rightLegIK;
    }
  }

  // After dark the lamps are on from the start.
  if (WeatherManager* weather = WeatherManager::Instance())
    if (const WeatherProfile* p = weather->current(); p && p->headlights && playerVehicle)
      playerVehicle->lowBeamHeadLightsOn = true;
}

}  // namespace game
