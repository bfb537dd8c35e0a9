#pragma once
// Scene set-up shared by every scene that runs missions (the driving scene
// and the mission sandbox): the LevelManager with one LevelItem per
// authored mission, the trolley, the guide line and its twin on the ground,
// the minimap camera and the mission HUD.
//
//   MissionRunnerSetup setup;
//   setup.missions = content.library().Find<MissionList>("missionLists", "Missions");
//   setup.vehicleList = content.vehicleList(); ...
//   MissionRunner runner = BuildMissionRunner(setup);
//   mainCamera->cullingMask &= ~(1 << kMinimapOnlyLayer);

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace eng {
class Camera;
class LineRenderer;
class Template;
class Transform;
}  // namespace eng

namespace game {

class HudManager;
class LevelManager;
class MiniMapController;
class RouteGuideLine;
struct MissionList;
struct RouteLeg;
struct VehicleListSO;

// Objects only the overhead map draws (the route line as a map line).
inline constexpr int kMinimapOnlyLayer = 9;

struct MissionRunnerSetup {
  std::shared_ptr<MissionList> missions;  // may be null: free roam only
  std::shared_ptr<VehicleListSO> vehicleList;
  std::shared_ptr<eng::Template> driverTemplate;
  std::shared_ptr<eng::Template> markerTemplate;  // null: the shipped "DestinationMarker"
  eng::vec3 spawnPosition{0.f};
  float spawnYaw = 0;
  float mapHeight = 80;  // metres above the ground of the overhead camera
  float mapRange = 70;   // metres from the map's centre to its rim
  int mapResolution = 256;
  // Turns road legs into route points (the driving scene asks its roads);
  // without one, missions written as legs have no route.
  std::function<std::vector<eng::vec3>(const std::vector<RouteLeg>&)>
      resolveRoute;  // pixels of the map's render texture (shown at 330 canvas units)
};

struct MissionRunner {
  LevelManager* levelManager = nullptr;
  HudManager* hud = nullptr;
  MiniMapController* miniMap = nullptr;
  eng::Camera* mapCamera = nullptr;
  RouteGuideLine* groundGuide = nullptr;
};

MissionRunner BuildMissionRunner(const MissionRunnerSetup& setup);

// The trolley every trolley mission hitches.
std::shared_ptr<eng::Template> MissionTrolleyTemplate();

}  // namespace game
