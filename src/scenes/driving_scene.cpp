#include "scenes/driving_scene.h"

#include "missions/level_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/reference_vehicles.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "scenes/content/game_content.h"
#include "scenes/scene_art.h"
#include "scenes/world/world_builder.h"
#include "settings/weather_manager.h"
#include "world/world_map.h"

namespace game {

namespace {

// The trolley missions hitch behind the tractor.
std::shared_ptr<eng::Template> TrolleyTemplate() {
  static const auto recipe = std::make_shared<eng::FunctionTemplate>("Trolley", [](eng::Transform* parent) {
    eng::GameObject* t = eng::BuildReferenceTrolley({});
    if (parent) t->transform()->SetParent(parent, false);
    return t;
  });
  return recipe;
}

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

  auto* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  const WorldMap* map = world.map();
  camObj->transform()->SetPosition(map->spawnPosition + map->spawnRotation * vec3(0, 4, -10));
  camObj->transform()->LookAt(map->spawnPosition + vec3(0, 1, 0));
  auto* cam = camObj->AddComponent<Camera>();
  cam->farClipPlane = 1200;
  camObj->AddComponent<AudioListener>();
  auto* chase = camObj->AddComponent<VehicleCamera>();
  chase->TPSDistance = 9.5f;
  chase->TPSHeight = 3.6f;
  weather->mainCamera = cam;

  auto* spawn = GameObject::Create("VehicleSpawnPoint");
  spawn->transform()->SetPositionAndRotation(map->spawnPosition, map->spawnRotation);

  DrivingUi ui = BuildDrivingUi();
  co_yield 0.85f;

  auto* guide = GameObject::Create("GpsGuideLine");
  auto* line = guide->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 1.2f;
  line->startColor = line->endColor = {0.2f, 0.85f, 1.f, 0.85f};

  const GameContent& content = ShippedContent();
  auto* levelGo = GameObject::Create("LevelManager");
  auto* level = levelGo->AddComponent<LevelManager>();
  level->gpsGuideLine = line;
  level->timePassageText = ui.timePassage;
  level->timeLeftUi = ui.timeLeft;
  level->vehicleSpawnPoint = spawn->transform();
  level->vehicleList = content.vehicleList();
  level->driverTemplate = content.driverTemplate();
  level->trolleyTemplate = TrolleyTemplate();
  co_return;
}

}  // namespace game
