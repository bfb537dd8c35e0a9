#include "scenes/driving_scene.h"

#include <cstdio>
#include <cstdlib>

#include "gameflow/global_manager.h"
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
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "scenes/content/game_content.h"
#include "scenes/mission_runner_setup.h"
#include "scenes/scene_art.h"
#include "scenes/world/world_builder.h"
#include "scenes/world/world_plants.h"
#include "settings/scene_graphics.h"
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

// How far the tractor went in this visit, and how much of it on a road:
// written to the log when the scene ends (the automation scripts and the
// benchmarks read it).
class FreeRoamOdometer final : public eng::Component {
 public:
  void Update() override {
    LevelManager* level = LevelManager::Instance();
    WorldMap* map = WorldMap::Instance();
    if (!level || !level->tractor || !map) return;
    const eng::vec3 p = level->tractor->transform()->position();
    if (started_) {
      const float step = glm::length(eng::vec2(p.x - last_.x, p.z - last_.z));
      driven_ += step;
      if (map->roads.OnRoad(p, 0.5f)) onRoad_ += step;
    }
    started_ = true;
    last_ = p;
  }
  void OnDestroy() override {
    char line[128];
    std::snprintf(line, sizeof line, "world: drove %.0f m, %.0f m of it on roads", driven_, onRoad_);
    eng::Log::Info(line);
  }

 private:
  bool started_ = false;
  eng::vec3 last_{0.f};
  float driven_ = 0, onRoad_ = 0;
};

// Looking round the world without driving there, for screenshots and
// benchmarks: TRACTOR_WORLD_SPAWN="x,z[,heading]" starts on the road
// nearest to that point, TRACTOR_WORLD_TROLLEY=1 hitches the trolley in free
// roam, TRACTOR_WORLD_ORBIT=degrees turns the chase view round the tractor,
// TRACTOR_WORLD_WEATHER=N shows preset N (a scene started without the garage),
// TRACTOR_WORLD_VIEW="x,y,z,heading,pitch" looks from a still camera.
struct WorldDevOptions {
  bool spawn = false;
  eng::vec2 at{0.f};
  float heading = 0;
  bool trolley = false;
  float orbit = 0;
  int weather = -1;
  bool view = false;  // a still camera instead of the chase view
  eng::vec3 eye{0.f};
  eng::vec2 look{0.f};  // heading and pitch, degrees
  static WorldDevOptions Read() {
    WorldDevOptions o;
    if (const char* e = std::getenv("TRACTOR_WORLD_SPAWN"))
      o.spawn = std::sscanf(e, "%f,%f,%f", &o.at.x, &o.at.y, &o.heading) >= 2;
    if (const char* e = std::getenv("TRACTOR_WORLD_TROLLEY")) o.trolley = *e == '1';
    if (const char* e = std::getenv("TRACTOR_WORLD_ORBIT")) o.orbit = static_cast<float>(std::atof(e));
    if (const char* e = std::getenv("TRACTOR_WORLD_WEATHER")) o.weather = std::atoi(e);
    if (const char* e = std::getenv("TRACTOR_WORLD_VIEW"))
      o.view = std::sscanf(e, "%f,%f,%f,%f,%f", &o.eye.x, &o.eye.y, &o.eye.z, &o.look.x, &o.look.y) == 5;
    return o;
  }
};

// Applies the trolley and the orbit of WorldDevOptions once the tractor is there.
class WorldDevDirector final : public eng::Component {
 public:
  WorldDevOptions options;
  eng::Ref<eng::VehicleCamera> chase;
  void Start() override {
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->tractor) return;
    if (options.trolley && !level->trolley) {
      eng::Transform* t = level->tractor->transform();
      eng::GameObject* trolley = eng::Instantiate(*MissionTrolleyTemplate(), t->position(), t->rotation());
      if (auto* trailer = trolley->GetComponent<eng::Trailer>()) {
        trailer->Init();
        trailer->AttachTrailer(level->tractor.get());
      }
      level->trolley = trolley;
    }
  }
  void LateUpdate() override {
    if (options.view && chase) {
      chase->SetEnabled(false);
      chase->transform()->SetPosition(options.eye);
      chase->transform()->SetEulerAngles({options.look.y, options.look.x, 0});
      return;
    }
    if (orbitSet_ || !chase || !chase->playerCar || options.orbit == 0) return;
    chase->orbitX = options.orbit;
    orbitSet_ = true;
  }

 private:
  bool orbitSet_ = false;
};

}  // namespace

eng::SceneBuild BuildDrivingScene(eng::Scene&) {
  using namespace eng;
  VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Mobile;
  VehicleSettings::Instance().mobileController = VehicleSettings::MobileController::TouchScreen;

  RenderSettings::ResetForScene();
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  // Shadows are the player's choice (the settings screen); the world sets
  // only its look.
  Light* sun = AddSun({.euler = {48, -35, 0}});

  const WorldDevOptions dev = WorldDevOptions::Read();
  WorldLayout layout = LoadWorldLayout("farmland.json");
  if (dev.spawn) {
    layout.spawn = dev.at;
    layout.spawnHeading = dev.heading;
  }
  WorldBuilder world(std::move(layout));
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
  if (dev.weather >= 0)
    if (GlobalManager* run = GlobalManager::Instance()) run->weatherIndex = dev.weather;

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
  AddSceneGraphics(cam, world.detailRoots());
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
  MissionRunner runner = BuildMissionRunner(setup);
  // The overhead map shows roads, fields and buildings; plants would only
  // clutter it (and cost a second drawing of every tree).
  if (runner.mapCamera) runner.mapCamera->cullingMask &= ~(1 << kWorldPlantLayer);
  BuildDrivingUi(chase);
  GameObject::Create("NightLamps")->AddComponent<NightLamps>();
  GameObject::Create("Odometer")->AddComponent<FreeRoamOdometer>();
  auto* director = GameObject::Create("WorldDevDirector")->AddComponent<WorldDevDirector>();
  director->options = dev;
  director->chase = chase;
  co_return;
}

}  // namespace game
