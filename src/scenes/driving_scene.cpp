#include "scenes/driving_scene.h"

#include "missions/level_manager.h"
#include "missions/mission_data.h"
#include "missions/mission_route.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "scenes/content/game_content.h"
#include "scenes/mission_runner_setup.h"
#include "scenes/scene_art.h"
#include "scenes/world/world_builder.h"
#include "settings/weather_manager.h"
#include "world/world_map.h"

namespace game {

namespace {

// After dark the tractor starts with its lamps on. Runs after the level
// manager has spawned the tractor (objects start in creation order).
class NightLamps final : public eng::Component {
 public:
  void Start() override {
    WeatherManager* weather = WeatherManager::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!weather || !level || !level->tractor) return;
    if (const WeatherProfile* p = weather->current(); p && p->headlights) level->tractor->lowBeamHeadLightsOn = true;
  }
};

}  // namespace

eng::SceneBuild BuildDrivingScene(eng::Scene&) {
  using namespace eng;
  VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Mobile;
  VehicleSettings::Instance().mobileController = VehicleSettings::MobileController::TouchScreen;

  RenderSettings::ResetForScene();
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  QualitySettings::shadows = ShadowQuality::All;
  QualitySettings::shadowDistance = 45;
  Light* sun = AddSun({.euler = {48, -35, 0}});

  WorldBuilder world(LoadWorldLayout("farmland.json"));
  world.Shape();
  co_yield 0.15f;
  world.Ground();
  co_yield 0.3f;
  world.Roads();
  world.Water();
  co_yield 0.4f;
  world.Fields();
  world.Settlements();
  co_yield 0.55f;
  world.Plants();
  co_yield 0.7f;
  world.Finish();
  co_yield 0.75f;

  // The weather first: the tractor's lamps follow the preset it shows.
  auto* weatherGo = GameObject::Create("WeatherManager");
  auto* weather = weatherGo->AddComponent<WeatherManager>();
  weather->mainLight = sun;
  weather->waterMaterial = world.materials().water;
  weather->profiles = ShippedWeatherProfiles();

  const WorldMap* map = world.map();
  auto* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition(map->spawnPosition + map->spawnRotation * vec3(0, 4, -10));
  camObj->transform()->LookAt(map->spawnPosition + vec3(0, 1, 0));
  auto* cam = camObj->AddComponent<Camera>();
  cam->farClipPlane = 1200;
  cam->cullingMask &= ~(1 << kMinimapOnlyLayer);
  camObj->AddComponent<AudioListener>();
  auto* chase = camObj->AddComponent<VehicleCamera>();
  chase->TPSDistance = 9.5f;
  chase->TPSHeight = 3.6f;
  weather->mainCamera = cam;
  co_yield 0.8f;

  // The runner: free roam, or the chosen mission of the farmland's list
  // ("Missions"; none yet means free roam only), with its HUD and minimap.
  const GameContent& content = ShippedContent();
  MissionRunnerSetup setup;
  setup.missions = content.library().Find<MissionList>("missionLists", "Missions");
  setup.vehicleList = content.vehicleList();
  setup.driverTemplate = content.driverTemplate();
  setup.spawnPosition = map->spawnPosition;
  setup.spawnYaw = eng::QuatToEuler(map->spawnRotation).y;
  setup.resolveRoute = [map](const std::vector<RouteLeg>& legs) {
    std::vector<std::string> problems;
    auto points = RoutePoints(map->roads, legs, &problems);
    for (const std::string& p : problems) eng::Log::Error("missions: " + p);
    return points;
  };
  BuildMissionRunner(setup);
  BuildDrivingUi(chase);
  GameObject::Create("NightLamps")->AddComponent<NightLamps>();
  co_return;
}

}  // namespace game
