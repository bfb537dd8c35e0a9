#pragma once
// LevelManager: the driving scene's controller. It reads the run state,
// spawns the chosen tractor with its driver and, in mission mode, starts
// the chosen mission (LevelItem), hitches its trolley and cargo and gives
// the guide line the mission's route. Free roam spawns the tractor alone.
//
// Implementation: level_manager.cpp (scene start, spawning, the elapsed
// label), level_manager_missions.cpp (the mission branch).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/template.h"

namespace eng {
class LineRenderer;
class VehicleController;
}  // namespace eng
namespace eng::ui {
class Text;
}

namespace game {

class LevelItem;
class MiniMapController;
class RouteGuideLine;
struct VehicleListSO;

class LevelManager final : public eng::Component {
 public:
  eng::Ref<eng::LineRenderer> gpsGuideLine;
  eng::Ref<eng::ui::Text> timePassageText;
  eng::Ref<eng::Transform> vehicleSpawnPoint;
  std::shared_ptr<VehicleListSO> vehicleList;
  eng::Ref<MiniMapController> miniMapController;
  std::shared_ptr<eng::Template> trolleyTemplate;
  std::shared_ptr<eng::Template> driverTemplate;
  std::vector<eng::Ref<LevelItem>> levels;
  int32_t currentLevel = 0;
  int32_t currentMode = 0;
  float timePassageT = 0;
  eng::Ref<RouteGuideLine> groundGuide;  // the route drawn on the ground, for the driver's eye

  // What SpawnTractor made, for the HUD, the minimap and tests.
  eng::Ref<eng::VehicleController> tractor;
  eng::Ref<eng::GameObject> trolley;
  eng::Ref<eng::GameObject> trolleyCargo;

  static LevelManager* Instance();

  void Start() override;
  void Update() override;

  void SpawnTractor(bool spawnTrolley);
  bool LevelExist(int index) const { return index < static_cast<int>(levels.size()) - 1; }
  bool NextLevelExist() const { return currentLevel + 1 < static_cast<int>(levels.size()); }
  // The running mission (null in free roam).
  LevelItem* currentMission() const;

 private:
  // Mission branch (level_manager_missions.cpp).
  void StartMission();
  void SpawnTrolley(eng::VehicleController* vehicle);
  // Mission numbers outside the scene's missions play the nearest one.
  int ClampedMissionIndex(int requested) const;

  static eng::Ref<LevelManager> cache_;
};

}  // namespace game
