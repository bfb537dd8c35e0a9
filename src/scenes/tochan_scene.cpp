#include "scenes/tochan_scene.h"

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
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
#include "tochan/tochan_options.h"
#include "tochan/tochan_trigger.h"

namespace game {

namespace {

using eng::vec2;
using eng::vec3;
using eng::vec4;
using L = TochanArenaLayout;

// The match's tuning. The computer pulls at a constant speed drawn from its
// difficulty's range; the player pulls at playerSpeed x throttle. The heat
// makes a round a race: a cold engine pulls fully for 28.6 s; once hot it
// pulls only 65 % of the time (0.755 of full on average), so a round not
// won by then is usually lost. With 8 m to a finish line:
//   easy   (0.80..1.10 m/s): beaten hot or cold, in 8 to 12 s;
//   medium (1.35..1.65 m/s): won only while the engine is cold, about half
//                            of the draws;
//   hard   (1.70..1.95 m/s): faster than the cold engine's margin allows.
// An idle player (0.3 x 1.8 = 0.54 m/s) loses at every level. The outcome
// per strategy and level is printed by bench/tochan_bench.
constexpr float kPlayerSpeed = 1.8f;
const vec2 kDifficulties[] = {{0.80f, 1.10f}, {1.35f, 1.65f}, {1.70f, 1.95f}};

// Times of day, in the order of tochan_options::kTimesOfDay.
const Weather kTimesOfDay[] = {
    {{1.f, 0.96f, 0.88f, 1.f}, {0.5f, 0.5f, 0.5f, 1.f}, 1.f},
    {{1.f, 0.66f, 0.38f, 1.f}, {0.62f, 0.42f, 0.36f, 1.f}, 0.7f},
    {{0.2f, 0.25f, 0.45f, 1.f}, {0.05f, 0.06f, 0.13f, 1.f}, 0.22f},
};
static_assert(std::size(kTimesOfDay) == tochan_options::kTimesOfDay.size());
static_assert(std::size(kDifficulties) == tochan_options::kDifficulties.size());

// Camera presets: the broadcast view from the open side, over the player's
// shoulder from beyond their finish line, and high above the far stand.
const CameraModesTochan kCameraModes[] = {
    {{13.f, 4.4f, -0.5f}, {13.f, -90.f, 0.f}},
    {{4.5f, 4.2f, 18.f}, {13.f, 200.f, 0.f}},
    {{-13.f, 11.f, -15.f}, {30.f, 42.f, 0.f}},
};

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
  s->SetPlayOnAwake(false);
  s->SetVolume(volume);
  s->SetOutputAudioMixerGroup(SfxGroup());
  return s;
}

void FinishLine(const char* name, float z) {
  auto* go = eng::GameObject::Create(name);
  go->transform()->SetPosition({0, 1.5f, z});
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->SetSize({2 * L::kStripHalfWidth, 3.f, 0.4f});
  box->SetTrigger(true);
  go->AddComponent<TochanTrigger>();
}

eng::Light* Lighting(std::shared_ptr<eng::Material>& sky) {
  using eng::RenderSettings;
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
  eng::QualitySettings::shadows = eng::ShadowQuality::All;
  eng::QualitySettings::shadowDistance = 40;
  eng::Shader::EnableKeyword("_SHADE_HIGH");
  return AddSun({.euler = {36, -125, 0}, .color = {1, 0.95f, 0.86f, 1}, .intensity = 1.15f, .shadowStrength = 0.75f});
}

}  // namespace

TochanArenaObjects BuildTochanArena(const TochanArenaContent& content) {
  using namespace eng;
  // The tractors are driven by the rig, never by on-screen controls.
  VehicleSettings::Instance().controllerType = VehicleSettings::ControllerType::Mobile;

  std::shared_ptr<Material> sky;
  Light* sun = Lighting(sky);
  BuildArenaGround();
  AudioSource* cheer = Source("Crowd Cheer AudioSource", {-9.f, 2.f, 0.f}, 0.9f);
  BuildArenaScenery(cheer);

  // The rig: both mount points, the measuring point and the hooks ride on it.
  auto* rig = GameObject::Create("TochanRig");
  auto* playerMount = GameObject::Create("PlayerSpawn", rig->transform());
  playerMount->transform()->SetLocalPosition({0, 0, L::kSpawnOffset});
  auto* enemyMount = GameObject::Create("EnemySpawn", rig->transform());
  enemyMount->transform()->SetLocalPosition({0, 0, -L::kSpawnOffset});
  enemyMount->transform()->SetLocalEulerAngles({0, 180, 0});
  auto* measure = GameObject::Create("MeasurePoint", rig->transform());
  std::vector<GameObject*> hooks = BuildArenaHooks(rig->transform());

  FinishLine("PlayerFinishLine", L::kFinishLineZ);
  FinishLine("EnemyFinishLine", -L::kFinishLineZ);

  auto* m = rig->AddComponent<TochanGameManager>();
  m->vehicleList = content.vehicleList;
  m->enemyVehicleIndex = 0;
  m->vehicleRoot_SpawnTrans = measure->transform();
  m->vehiclePlayer_SpawnTrans = playerMount->transform();
  m->vehicleEnemy_SpawnTrans = enemyMount->transform();
  m->enemySpeed = 1.5f;  // used only without a run state, then drawn within +-0.5
  m->playerSpeed = kPlayerSpeed;
  m->playerDriverTemplate = content.driverTemplate;
  m->enemyDriverTemplate = content.driverTemplate;
  m->countDownSfx = Assets::Load<AudioClip>("countdown_beep");
  m->countDownGoSfx = Assets::Load<AudioClip>("countdown_go");
  m->countDownAudioSource = Source("Countdown AudioSource", vec3(0.f), 1.f);
  m->crowdCheerSfx = Assets::Load<AudioClip>("crowd_cheer");
  m->crowdCheerAudioSource = cheer;
  m->difficulties.assign(std::begin(kDifficulties), std::end(kDifficulties));
  m->directionalLight = sun;
  m->skyMat = sky;
  m->weathers.assign(std::begin(kTimesOfDay), std::end(kTimesOfDay));
  for (GameObject* h : hooks) m->chains.emplace_back(h);
  m->engineSoundList = content.engineSoundList;
  m->defaultEnemyEngineIndex = 3;  // the big six: the computer sounds heavy
  // Wheels: the player's spin with the throttle; the computer's turn the way
  // it pulls. It faces -z, so its own x axis points the other way and the
  // rate is given negative (RotateWheel turns it by -enemyWheelRotation).
  m->playerWheelRotation = 420.f;
  m->enemyWheelRotation = -300.f;

  // The arena camera on its root, which the presets move.
  auto* follow = GameObject::Create("CameraFollow");
  follow->AddComponent<ArenaCameraFollow>()->target = rig->transform();
  auto* camRoot = GameObject::Create("CameraRoot", follow->transform());
  camRoot->transform()->SetLocalPosition(kCameraModes[0].pos);
  camRoot->transform()->SetLocalEulerAngles(kCameraModes[0].rot);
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
  out.ui->cameraModes.assign(std::begin(kCameraModes), std::end(kCameraModes));
  return out;
}

eng::SceneBuild BuildTochanScene(eng::Scene&) {
  const GameContent& shipped = ShippedContent();
  if (!shipped.ok()) eng::Log::Error("tochan: the content has errors; the arena shows what loaded");
  TochanArenaContent content;
  content.vehicleList = shipped.vehicleList();
  content.driverTemplate = shipped.driverTemplate();
  content.engineSoundList = shipped.library().Find<EngineModificationProfile>("engineSoundLists", "EngineSounds");
  BuildTochanArena(content);
  co_return;
}

}  // namespace game
