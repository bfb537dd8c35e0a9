/*
 * Assembles the tug-of-war arena from code and wires its parts together. BuildTochanScene gathers
 * the shipped content and the tuning file, and BuildTochanArena turns them into light, ground,
 * scenery, rig, finish lines, match manager, camera and panel. The order follows the pointers: the
 * cheer source exists before the crowd that uses it, the rig's children before the manager that
 * refers to them, and the manager before the panel. The sun, the sky material and the cheer source
 * are shared with the manager rather than made twice.
 */
#include "scenes/tochan_scene.h"

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "scenes/content/game_content.h"
#include "scenes/scene_art.h"
#include "tochan/arena_props.h"
#include "tochan/tochan_game_manager.h"
#include "tochan/tochan_mode_ui.h"
#include "tochan/tochan_trigger.h"

namespace game {

namespace {

using eng::vec3;
using eng::vec4;
using L = TochanArenaLayout;

// Returns null when the mixer does not load or has no matching group; otherwise the first match is
// used.
std::shared_ptr<eng::AudioMixerGroup> SfxGroup() {
  auto mixer = eng::Assets::Load<eng::AudioMixer>("Mixers/mainAudioMixer");
  if (!mixer) return nullptr;
  auto groups = mixer->FindMatchingGroups("SFX");
  return groups.empty() ? nullptr : groups.front();
}

eng::AudioSource* Source(const char* name, vec3 at, float volume) {
  auto* go = eng::GameObject::Create(name);
  go->transform()->SetPosition(at);
  auto* s = go->AddComponent<eng::AudioSource>();
  // Nothing sounds when the scene starts; whoever holds the source has to play it.
  s->SetPlayOnAwake(false);
  s->SetVolume(volume);
  s->SetOutputAudioMixerGroup(SfxGroup());
  return s;
}

// An invisible trigger across the whole strip: 2 * 4.5 = 9 m wide, from the ground to 3 m up, and
// 0.4 m deep, so the line at 13.2 spans z 13.0 to 13.4. The chalk mark at the same z is drawn by
// BuildArenaGround.
void FinishLine(const char* name, float z) {
  auto* go = eng::GameObject::Create(name);
  go->transform()->SetPosition({0, 1.5f, z});
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->SetSize({2 * L::kStripHalfWidth, 3.f, 0.4f});
  box->SetTrigger(true);
  go->AddComponent<TochanTrigger>();
}

// Returns the sun and hands the sky material back through `sky`, so that the caller can pass both
// on to the manager.
eng::Light* Lighting(std::shared_ptr<eng::Material>& sky) {
  using eng::RenderSettings;
  // The reset comes first because the render settings are static; called later, it would undo the
  // values set below.
  RenderSettings::ResetForScene();
  sky = eng::Material::Create("Skybox/Gradient");
  sky->SetColor("_SkyColor", {0.30f, 0.52f, 0.86f, 1});
  sky->SetColor("_HorizonColor", {0.90f, 0.84f, 0.74f, 1});
  sky->SetColor("_GroundColor", {0.42f, 0.38f, 0.30f, 1});
  RenderSettings::skybox = sky;
  RenderSettings::ambientIntensity = 1.f;
  RenderSettings::ambientSkyColor = {0.56f, 0.64f, 0.80f, 1};
  RenderSettings::ambientEquatorColor = {0.58f, 0.54f, 0.48f, 1};
  RenderSettings::ambientGroundColor = {0.32f, 0.27f, 0.20f, 1};
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.72f, 0.70f, 0.66f, 1};
  RenderSettings::fogStartDistance = 45;
  RenderSettings::fogEndDistance = 180;
  return AddSun({.euler = {36, -125, 0}, .color = {1, 0.95f, 0.86f, 1}, .intensity = 1.15f, .shadowStrength = 0.75f});
}

}  // namespace

// Needs at least one camera mode in content.settings. Parse guarantees that, but a caller that
// fills the settings by hand must see to it.
TochanArenaObjects BuildTochanArena(const TochanArenaContent& content) {
  using namespace eng;
  // The tractors are driven by the rig, never by on-screen controls.
  VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Mobile;

  std::shared_ptr<Material> sky;
  Light* sun = Lighting(sky);
  BuildArenaGround();
  // Made before the scenery because the crowd keeps this pointer; the manager gets the same source
  // further down.
  AudioSource* cheer = Source("Crowd Cheer AudioSource", {-9.f, 2.f, 0.f}, 0.9f);
  BuildArenaScenery(cheer);

  // The rig: both mount points, the measuring point and the hooks ride on it.
  auto* rig = GameObject::Create("TochanRig");
  auto* playerMount = GameObject::Create("PlayerSpawn", rig->transform());
  // The mounts sit at z +3 and -3 on the rig. After kFinishTravel, 8 m, the leading mount is at
  // 11, still 2.2 m short of the line at 13.2, so these three measures have to be changed
  // together.
  playerMount->transform()->SetLocalPosition({0, 0, L::kSpawnOffset});
  auto* enemyMount = GameObject::Create("EnemySpawn", rig->transform());
  enemyMount->transform()->SetLocalPosition({0, 0, -L::kSpawnOffset});
  // Half a turn sets the tractors back to back, with the hook between their rear ends.
  enemyMount->transform()->SetLocalEulerAngles({0, 180, 0});
  // It keeps the rig's own origin, so its world position is the rig's, and the panel is given the
  // same transform.
  auto* measure = GameObject::Create("MeasurePoint", rig->transform());
  std::vector<GameObject*> hooks = BuildArenaHooks(rig->transform());

  // The player pulls towards +z and the enemy towards -z. The lines are not children of the rig,
  // so they stay put while it travels.
  FinishLine("PlayerFinishLine", L::kFinishLineZ);
  FinishLine("EnemyFinishLine", -L::kFinishLineZ);

  auto* m = rig->AddComponent<TochanGameManager>();
  m->vehicleList = content.vehicleList;
  m->enemyVehicleIndex = 0;
  m->vehicleRoot_SpawnTrans = measure->transform();
  m->vehiclePlayer_SpawnTrans = playerMount->transform();
  m->vehicleEnemy_SpawnTrans = enemyMount->transform();
  const TochanArenaSettings& tuning = content.settings;
  m->enemySpeed = tuning.enemySpeed;  // used only without a run state
  m->playerSpeed = tuning.playerSpeed;
  m->playerDriverTemplate = content.driverTemplate;
  m->enemyDriverTemplate = content.driverTemplate;
  m->countDownSfx = Assets::Load<AudioClip>("countdown_beep");
  m->countDownGoSfx = Assets::Load<AudioClip>("countdown_go");
  m->countDownAudioSource = Source("Countdown AudioSource", vec3(0.f), 1.f);
  m->crowdCheerSfx = Assets::Load<AudioClip>("crowd_cheer");
  m->crowdCheerAudioSource = cheer;
  m->difficulties = tuning.difficulties;
  m->directionalLight = sun;
  m->skyMat = sky;
  m->weathers = tuning.timesOfDay;
  // The order is that of tochan_options::kHooks, chain, rope, then bar, so an index into one fits
  // the other. Only the first is active at this point.
  for (GameObject* h : hooks) m->chains.emplace_back(h);
  m->engineSoundList = content.engineSoundList;
  m->defaultEnemyEngineIndex = tuning.defaultEnemyEngineIndex;
  m->playerWheelRotation = tuning.playerWheelRotation;
  m->enemyWheelRotation = tuning.enemyWheelRotation;

  // The arena camera on its root, which the presets move.
  auto* follow = GameObject::Create("CameraFollow");
  // The camera hangs under this follower and not under the rig, so the preset poses are offsets
  // from the follower.
  follow->AddComponent<ArenaCameraFollow>()->target = rig->transform();
  auto* camRoot = GameObject::Create("CameraRoot", follow->transform());
  // Starts in the first preset. The default one stands 13 m to the side and 4.4 m up, pitched 13
  // degrees down; the view drops about 3 m on the way and crosses the middle some 1.4 m above the
  // ground.
  camRoot->transform()->SetLocalPosition(tuning.cameraModes.front().pos);
  camRoot->transform()->SetLocalEulerAngles(tuning.cameraModes.front().rot);
  auto* camObj = GameObject::Create("Main Camera", camRoot->transform());
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 42;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 320;
  camObj->AddComponent<AudioListener>();

  TochanArenaObjects out;
  out.manager = m;
  out.ui = BuildTochanUi(m, measure->transform());
  out.ui->cameraRoot = camRoot->transform();
  // The panel gets the same list the starting pose came from, so entry 0 is the view already
  // shown.
  out.ui->cameraModes = tuning.cameraModes;
  return out;
}

eng::SceneBuild BuildTochanScene(eng::Scene&) {
  const GameContent& shipped = ShippedContent();
  // Content errors are logged but do not stop the build.
  if (!shipped.ok()) eng::Log::Error("tochan: the content has errors; the arena shows what loaded");
  TochanArenaContent content;
  content.vehicleList = shipped.vehicleList();
  content.driverTemplate = shipped.driverTemplate();
  content.engineSoundList = shipped.library().Find<EngineModificationProfile>("engineSoundLists", "EngineSounds");
  // The file is read again on each build of the scene, so an edited value shows the next time the
  // arena is built.
  content.settings = TochanArenaSettings::Load(eng::Paths::Join(eng::Paths::contentPath(), "arena/tochan.json"));
  BuildTochanArena(content);
  // Makes the function a coroutine, as its SceneBuild return type expects; the arena is built in
  // one go, with no waiting point in between.
  co_return;
}

}  // namespace game
