/*
 * Builds a small flat world in stages as a coroutine that suspends between them with a rising
 * value. Lighting and ground come first, then the mission choice in the shared run state, then the
 * mission runner, and last the chase camera. The order matters: the mission index has to be
 * settled before the runner is set up, and the ground has to lie under the spawn point by then.
 */
#include "scenes/mission_sandbox_scene.h"

#include <algorithm>
#include <cstdlib>

#include "gameflow/global_manager.h"
#include "missions/mission_data.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "scenes/content/game_content.h"
#include "scenes/mission_runner_setup.h"
#include "scenes/scene_art.h"

namespace game {
namespace {

using eng::vec3;
using eng::vec4;

std::shared_ptr<eng::Material> Paint(vec4 c, float gloss) {
  auto m = eng::Material::Create("Standard", c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// The same full size feeds the collider and the mesh, so what is drawn is what is hit. The
// position is the box's centre, so a top face lies at centre.y + size.y / 2: the dock's is 0.6 +
// 0.6 = 1.2.
eng::GameObject* Slab(const char* name, const char* tag, vec3 centre, vec3 size, std::shared_ptr<eng::Material> mat,
                      bool trigger = false) {
  auto* go = eng::GameObject::Create(name);
  go->SetTag(tag);
  go->transform()->SetPosition(centre);
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(trigger);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::Meshes::Box(size));
  r->SetSharedMaterial(std::move(mat));
  return go;
}

void BuildGround() {
  auto grass = eng::Material::Create("Standard");
  grass->SetMainTexture(GrassTexture(515));
  grass->SetFloat("_Glossiness", 0.1f);
  // Top faces: ground 0, road 0.02, dock 1.2 (the trolley bed's height).
  Slab("Ground", "Terrain", {0, -0.5f, 100}, {400, 1, 400}, grass);
  // The box spans -1.0 to 0.02, so it shares the ground's underside and stands 2 cm proud. With
  // level tops the two surfaces would flicker against each other.
  Slab("Road", "Road", {0, -0.49f, 90}, {8, 1.02f, 240}, Paint({0.28f, 0.28f, 0.3f, 1}, 0.15f));
  Slab("LoadingDock", "Untagged", {9, 0.6f, 4}, {4, 1.2f, 5}, Paint({0.62f, 0.6f, 0.56f, 1}, 0.2f));
  auto water = eng::Material::Create("Water");
  // As a trigger the pond blocks nothing: a vehicle passes through its surface at 0.1 and is
  // carried by the ground at 0.
  Slab("Pond", "Water", {40, -0.2f, 100}, {20, 0.6f, 20}, water, true);
}

}  // namespace

eng::SceneBuild BuildMissionSandboxScene(eng::Scene&) {
  using namespace eng;
  VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Keyboard;
  RenderSettings::ResetForScene();
  RenderSettings::skybox = Material::Create("Skybox/Gradient");
  RenderSettings::ambientIntensity = 1.0f;
  RenderSettings::ambientSkyColor = {0.52f, 0.64f, 0.82f, 1};
  RenderSettings::ambientEquatorColor = {0.52f, 0.54f, 0.52f, 1};
  RenderSettings::ambientGroundColor = {0.30f, 0.28f, 0.22f, 1};
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.75f, 0.83f, 0.92f, 1};
  RenderSettings::fogStartDistance = 60;
  RenderSettings::fogEndDistance = 300;
  AddSun({.euler = {45, -30, 0}});
  BuildGround();
  co_yield 0.4f;

  // A run that starts here (--scene 95) has chosen no mission: play the
  // first, or the one TRACTOR_SANDBOX_MISSION names.
  if (GlobalManager* run = GlobalManager::Instance())
    if (run->gameplayMode != 1) {
      run->gameplayMode = 1;
      const char* chosen = std::getenv("TRACTOR_SANDBOX_MISSION");
      // atoi gives 0 for text that is not a number, and max lifts that and negatives to 1: "3"
      // plays mission 3, "abc" and "-2" play mission 1. There is no upper limit here.
      run->missionToLoadIndex = chosen ? std::max(1, std::atoi(chosen)) : 1;
    }

  const GameContent& content = ShippedContent();
  MissionRunnerSetup setup;
  setup.missions = content.library().Find<MissionList>("missionLists", "SandboxMissions");
  setup.vehicleList = content.vehicleList();
  setup.driverTemplate = content.driverTemplate();
  setup.spawnPosition = {0, 0.05f, 0};
  MissionRunner runner = BuildMissionRunner(setup);
  co_yield 0.8f;

  auto* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition({5, 5, -12});
  camObj->transform()->LookAt({0, 1, 0});
  auto* cam = camObj->AddComponent<Camera>();
  cam->farClipPlane = 600;
  // Clears bit 9 and leaves the other layers on; otherwise the map's route line would also show in
  // the driving view.
  cam->cullingMask &= ~(1 << kMinimapOnlyLayer);
  camObj->AddComponent<AudioListener>();
  auto* chase = camObj->AddComponent<VehicleCamera>();
  chase->TPSDistance = 12.f;
  chase->TPSHeight = 5.f;
  (void)runner;
  co_return;
}

}  // namespace game
