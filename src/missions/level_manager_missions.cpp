// The mission half of the driving scene's controller: starting the chosen
// mission (its LevelItem, the guide line through its route), the trolley
// and cargo it loads, the minimap's target and the HUD's time-left label.
//
// Until the mission runner lands this file keeps the scene working: a
// mission start spawns the tractor alone, and the time-left label is shown
// or hidden directly.

#include "missions/level_manager.h"
#include "platform/core/game_object.h"

namespace game {

void LevelManager::StartMission() { SpawnTractor(true); }

bool LevelManager::MissionLoadsTrolley() const { return false; }

void LevelManager::LoadMissionCargo() {}

void LevelManager::SetMiniMapTarget(eng::GameObject*) {}

void LevelManager::TimeLeftUIState(bool state) {
  if (timeLeftUi) timeLeftUi->SetActive(state);
}

}  // namespace game
