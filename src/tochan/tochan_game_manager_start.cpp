// Arena start: the engine sounds, the run state's choices, both tractors on
// their mount points with their drivers, the lighting and the hook; then the
// tractor preparation and the first countdown.

#include <algorithm>
#include <string>

#include "ads/ads_manager.h"
#include "driving/character_manager.h"
#include "gameflow/global_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_source_factory.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/vehiclephysics/exhaust_effect.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "tochan/tochan_game_manager.h"
#include "tochan/tochan_rig_mount.h"
#include "vehicle/vehicle_profile.h"

namespace game {

namespace {

// An index the garage handed over that its list does not have (a list made
// shorter since, a hand-edited run): the first entry, with a log line,
// rather than reading past the list.
int CheckedIndex(int index, size_t size, const char* what) {
  // An empty list also yields 0, so a caller must either rule out emptiness first or, as with the
  // tractor index, leave SpawnTractor to refuse the entry.
  if (index >= 0 && static_cast<size_t>(index) < size) return index;
  eng::Log::Error("tochan: " + std::string(what) + " " + std::to_string(index) + " is outside its list of " +
                  std::to_string(size) + "; using 0");
  return 0;
}

// The emission and size are floors, applied with std::max in PrepareExhausts; the colour replaces
// the tractor's own outright.
constexpr float kPullSmokeEmission = 60.f;  // puffs per second
constexpr float kPullSmokeSize = 0.75f;     // metres
constexpr eng::vec4 kPullSmokeColor{0.2f, 0.2f, 0.21f, 0.55f};

}  // namespace

// The order matters: the engine item must be chosen before CreateEngineSounds hands its clip to
// both sources, and ReadRunState must settle both tractor indices before anything is spawned.
// PrepareTractors and the countdown come last because they work on the two controllers set here.
void TochanGameManager::Start() {
  if (AdsManager* ads = AdsManager::Instance()) ads->StopRepeatAD();
  if (engineSoundList && !engineSoundList->items.empty())
    enemyEngineItem =
        engineSoundList->items[CheckedIndex(defaultEnemyEngineIndex, engineSoundList->items.size(), "engine sound")];
  CreateEngineSounds();
  // Varies the scene's speed by up to 0.5 either way, so 1 becomes something from 0.5 to 1.5. This
  // draw counts only if ReadRunState finds no run state or no difficulties; otherwise it is
  // overwritten there.
  enemySpeed = eng::Random::Range(enemySpeed - 0.5f, enemySpeed + 0.5f);
  ReadRunState();

  // A tractor that cannot be spawned does not stop the arena: its controller is not assigned, and
  // the per-frame steps test for null.
  if (eng::GameObject* player = SpawnTractor(playerVehicleIndex, vehiclePlayer_SpawnTrans.get(), "player")) {
    playerController = player->GetComponent<eng::VehicleController>();
    // Without a profile or a saved engine, playerEngineItem keeps the value set in the scene.
    if (auto* profile = player->GetComponent<VehicleProfile>())
      if (const EngineModificationItem* saved = profile->GetSavedEngineItem()) playerEngineItem = *saved;
    // The source was created with the computer's clip, because the player's engine is known only
    // once the tractor exists.
    if (playerEngineSound) {
      playerEngineSound->SetClip(playerEngineItem.highClip);
      playerEngineSound->Play();
    }
    AttachDriver(playerController.get(), playerDriverTemplate.get());
  }
  // No clip is set here, since the computer's source already got the right one in
  // CreateEngineSounds.
  if (eng::GameObject* enemy = SpawnTractor(enemyVehicleIndex, vehicleEnemy_SpawnTrans.get(), "computer")) {
    enemy->SetTag("Enemy");
    enemyController = enemy->GetComponent<eng::VehicleController>();
    AttachDriver(enemyController.get(), enemyDriverTemplate.get());
  }

  StartRoutine(PrepareTractors());
  // The countdown holds isGameOver true until its four one-second waits are over, so the pull does
  // not start before then.
  DoCountdown();
}

void TochanGameManager::CreateEngineSounds() {
  audioMixer = eng::Assets::Load<eng::AudioMixer>("Mixers/mainAudioMixer");
  // Stays null when the mixer or its SFX group is not found; both sources are created all the
  // same.
  std::shared_ptr<eng::AudioMixerGroup> sfx;
  if (audioMixer) {
    auto groups = audioMixer->FindMatchingGroups("SFX");
    if (!groups.empty()) sfx = groups.front();
  }
  playerEngineSound = eng::NewAudioSource(sfx, gameObject(), "Player Engine Sound AudioSource", 5.f, 50.f, 0.f,
                                          enemyEngineItem.highClip, true, true, false);
  enemyEngineSound = eng::NewAudioSource(sfx, gameObject(), "Enemy Engine Sound AudioSource", 5.f, 50.f, 0.f,
                                         enemyEngineItem.highClip, true, true, false);
  playerEngineSound->SetVolume(1.f);
  enemyEngineSound->SetVolume(0.8f);
}

void TochanGameManager::ReadRunState() {
  const int tractors = vehicleList ? static_cast<int>(vehicleList->vehicleTemplates.size()) : 0;
  GlobalManager* run = GlobalManager::Instance();
  if (!run) {
    playerVehicleIndex = 0;
    return;  // started on its own: the scene's opponent, speed, light and hook stay
  }
  playerVehicleIndex = CheckedIndex(run->vehicleIndex, tractors, "tractor index");
  // The stored opponent is one-based because 0 means random. With four tractors, 1 to 4 pick
  // entries 0 to 3, while 5 or -1 is logged and falls through to the random draw.
  if (run->tochanEnemyTractorIndex != 0 && run->tochanEnemyTractorIndex - 1 < tractors &&
      run->tochanEnemyTractorIndex > 0) {
    enemyVehicleIndex = run->tochanEnemyTractorIndex - 1;
  } else {
    if (run->tochanEnemyTractorIndex != 0)
      eng::Log::Error("tochan: opponent " + std::to_string(run->tochanEnemyTractorIndex) +
                      " is not in the tractor list; a random tractor pulls instead");
    // With an empty list there is nothing valid to draw, so the range check in SpawnTractor has
    // the last word.
    enemyVehicleIndex = eng::Random::Range(0, tractors);
  }
  if (!difficulties.empty()) {
    const eng::vec2 range = difficulties[CheckedIndex(run->difficultyIndex, difficulties.size(), "difficulty")];
    // Replaces the speed drawn in Start rather than adding to it: a pair of (1, 2) gives a speed
    // between 1 and 2 whatever the scene had.
    enemySpeed = eng::Random::Range(range.x, range.y);
  }
  if (!weathers.empty()) SetupWeather(CheckedIndex(run->timeOfDayIndex, weathers.size(), "time of day"));
  // Hiding every hook first leaves at most one showing, whichever ones the scene had switched on.
  for (auto& c : chains)
    if (c) c->SetActive(false);
  if (!chains.empty()) {
    auto& hook = chains[CheckedIndex(run->tochanHookIndex, chains.size(), "hook")];
    if (hook) hook->SetActive(true);
  }
}

eng::GameObject* TochanGameManager::SpawnTractor(int index, eng::Transform* mount, const char* what) {
  // Catches the 0 that CheckedIndex returns for an empty list, as well as an empty slot in the
  // list.
  if (!vehicleList || index < 0 || index >= static_cast<int>(vehicleList->vehicleTemplates.size()) ||
      !vehicleList->vehicleTemplates[index]) {
    eng::Log::Error(std::string("tochan: no ") + what + " tractor " + std::to_string(index) + " to spawn");
    return nullptr;
  }
  eng::GameObject* tractor = eng::Instantiate(*vehicleList->vehicleTemplates[index], mount);
  if (!tractor) return nullptr;
  // Zero offset and identity rotation (w comes first) put the tractor exactly on its mount, so it
  // moves with the rig.
  tractor->transform()->SetLocalPosition(eng::vec3(0.f));
  tractor->transform()->SetLocalRotation(eng::quat(1.f, 0.f, 0.f, 0.f));
  tractor->AddComponent<TochanRigMount>();
  return tractor;
}

void TochanGameManager::AttachDriver(eng::VehicleController* controller, const eng::Template* driverTemplate) {
  if (!controller || !driverTemplate) return;
  auto* profile = controller->gameObject()->GetComponent<VehicleProfile>();
  // The figure is not parented to the tractor; it is tied to it only through the follow and limb
  // targets copied from the profile below.
  eng::GameObject* driver = eng::Instantiate(*driverTemplate);
  auto* figure = driver ? driver->GetComponentInChildren<CharacterManager>(true) : nullptr;
  if (!figure || !profile) {
    eng::Log::Error("tochan: the driver figure has no CharacterManager or the tractor no VehicleProfile");
    return;
  }
  figure->followTransform = profile->playerRoot;
  figure->leftHandIK = profile->leftHandIK;
  figure->rightHandIK = profile->rightHandIK;
  figure->leftLegIK = profile->leftLegIK;
  figure->rightLegIK = profile->rightLegIK;
}

std::vector<eng::Ref<eng::ExhaustEffect>> TochanGameManager::PrepareExhausts(eng::GameObject* tractor) {
  std::vector<eng::Ref<eng::ExhaustEffect>> out;
  if (!tractor) return out;
  for (eng::ExhaustEffect* e : tractor->GetComponentsInChildren<eng::ExhaustEffect>()) {
    // The match's constant smoke replaces the load-driven one. A tractor
    // pulling flat out at the fair blows thick, dark diesel smoke: more of
    // it, and darker, than on the road.
    e->SetEnabled(false);
    // An exhaust set to 40 is raised to 60, while one already at 80 keeps its 80.
    e->maxEmission = std::max(e->maxEmission, kPullSmokeEmission);
    e->maxSize = std::max(e->maxSize, kPullSmokeSize);
    if (e->particle) {
      e->particle->main.startColor = kPullSmokeColor;
      e->particle->main.maxParticles = std::max(e->particle->main.maxParticles, 240);
    }
    e->InitTochan();
    // The component is disabled, yet it still smokes because Update calls SmokeTochan on each
    // entry of this list directly.
    out.emplace_back(e);
  }
  return out;
}

// Runs over two fixed steps, the player's exhausts in the first and the computer's in the second.
// Until each list is filled, SmokeAll simply has nothing to loop over. A tractor that did not
// spawn gives an empty list.
eng::Routine TochanGameManager::PrepareTractors() {
  co_await eng::WaitForFixedUpdate{};
  if (enemyController)
    if (auto* profile = enemyController->gameObject()->GetComponent<VehicleProfile>()) profile->ResetToDefaultsTochan();
  if (playerController)
    if (auto* profile = playerController->gameObject()->GetComponent<VehicleProfile>()) profile->ResetColors();
  playerExhaust = PrepareExhausts(playerController ? playerController->gameObject() : nullptr);
  co_await eng::WaitForFixedUpdate{};
  enemyExhaust = PrepareExhausts(enemyController ? enemyController->gameObject() : nullptr);
}

void TochanGameManager::SetupWeather(int index) {
  // ReadRunState passes a checked index, but this method is public, so it guards itself and leaves
  // the lighting unchanged on a bad one.
  if (index < 0 || index >= static_cast<int>(weathers.size())) {
    eng::Log::Error("tochan: no time of day " + std::to_string(index));
    return;
  }
  const Weather& w = weathers[index];
  if (directionalLight) directionalLight->color = w.directionLightColor;
  if (skyMat) skyMat->SetColor("_Tint", w.skyColor);
  eng::RenderSettings::ambientIntensity = w.skyboxIntensity;
}

}  // namespace game
