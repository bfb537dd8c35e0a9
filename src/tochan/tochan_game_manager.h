#pragma once
// TochanGameManager: the tug-of-war itself, on the rig that carries both
// tractors. The pull is not simulated by the vehicle physics: every frame the
// rig slides along its z axis, towards -z at the computer's constant speed and
// towards +z in proportion to the player's throttle. Any throttle above idle
// heats the engine; above 100 the throttle falls back to idle until the
// engine has cooled to 100 or less. The manager also spins the wheels, lifts
// the tractors' fronts, drives the engine pitch and the exhaust smoke, cheers
// once the rig has moved far enough and runs the 3-2-1-GO countdown of every
// round. Who wins a round, and the match around the rounds, is TochanModeUI's.
//
// The scene mounts both spawn points and the measuring point under the rig
// object (this component's object), so moving the rig moves the tractors,
// the chains and the measuring point together.
//
// Frame order: Update runs the pull step while a round runs; LateUpdate
// poses the wheelies after every other update of the frame.
//
// Implementation: tochan_game_manager.cpp (the pull, the countdown, the
// poses) and tochan_game_manager_start.cpp (arena start, tractor set-up,
// lighting, hooks).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "settings/weather.h"
#include "vehicle/sound_modification_profile.h"
#include "vehicle/vehicle_modification_profile.h"

namespace eng {
class AudioClip;
class AudioMixer;
class AudioSource;
class DriveButton;
class ExhaustEffect;
class GameObject;
class Light;
class Material;
class VehicleController;
}  // namespace eng
namespace eng::ui {
class Slider;
}

namespace game {

class TochanGameManager final : public eng::Component {
 public:
  // ---- Scene references and settings, in declaration order --------------
  std::shared_ptr<VehicleListSO> vehicleList;       // both tractors come from it
  int enemyVehicleIndex = 0;                        // the computer's tractor (set at start)
  eng::Ref<eng::Transform> vehicleRoot_SpawnTrans;  // its world z measures how far the rig moved
  eng::Ref<eng::Transform> vehiclePlayer_SpawnTrans, vehicleEnemy_SpawnTrans;  // mount points on the rig
  float enemySpeed = 1.f;   // rig speed towards -z, metres per second
  float playerSpeed = 1.f;  // rig speed towards +z at full throttle, metres per second
  eng::Ref<eng::VehicleController> playerController, enemyController;
  std::shared_ptr<eng::Template> playerDriverTemplate, enemyDriverTemplate;  // carry a CharacterManager
  eng::Ref<eng::ui::Slider> engineHeatSlider;                                // 0..120
  bool isGameOver = false;  // no round running (countdown, round over): every per-frame step stops
  std::shared_ptr<eng::AudioClip> countDownSfx, countDownGoSfx;  // the beep of "2" and "1"; "GO"
  eng::Ref<eng::AudioSource> countDownAudioSource;
  std::shared_ptr<eng::AudioClip> crowdCheerSfx;
  eng::Ref<eng::AudioSource> crowdCheerAudioSource;
  std::vector<eng::vec2> difficulties;  // per difficulty: (lowest, highest) computer speed
  eng::Ref<eng::Light> directionalLight;
  std::shared_ptr<eng::Material> skyMat;          // its "_Tint" follows the time of day
  std::vector<Weather> weathers;                  // by time of day
  std::vector<eng::Ref<eng::GameObject>> chains;  // the selectable hooks between the tractors
  std::shared_ptr<EngineModificationProfile> engineSoundList;
  int defaultEnemyEngineIndex = 0;
  EngineModificationItem enemyEngineItem, playerEngineItem;
  std::vector<eng::Ref<eng::ExhaustEffect>> playerExhaust, enemyExhaust;
  std::shared_ptr<eng::AudioMixer> audioMixer;
  eng::Ref<eng::AudioSource> playerEngineSound, enemyEngineSound;
  float playerWheelRotation = 20.f;                           // degrees per second at throttle 1
  float enemyWheelRotation = 300.f;                           // degrees per second
  float playerInput = 0.3f;                                   // effective throttle, minPlayerInput..1
  float enemyWheelieAngle = 15.f, playerWheelieAngle = 15.f;  // largest front lift, degrees
  float engineHeat = 0.f;                                     // 0..120
  float sliderGasInput = 0.f;                                 // raw throttle: the sum of the two throttle buttons
  eng::Ref<eng::DriveButton> gradualGasButton, gradualGasLongButton;
  float wheelieMul = 0.f;       // player front lift, minPlayerInput..1
  float minPlayerInput = 0.3f;  // idle throttle
  float enemyWheeliMul = 0.f;   // computer front lift, 0..1

  // The overheat limit and the heat bar's top.
  static constexpr float kHeatLimit = 100.f;
  static constexpr float kHeatMax = 120.f;

  // ---- Life cycle ----------------------------------------------------------
  void Start() override;       // arena start (tochan_game_manager_start.cpp)
  void Update() override;      // the pull step while a round runs
  void LateUpdate() override;  // the wheelie poses while a round runs

  // ---- Round flow (called by TochanModeUI) --------------------------------
  void ResetGameState();
  void ResetPlayerPos();
  eng::Routine CountdownEnumerator();
  void DoCountdown();
  void ResetRoundItems();  // stops the crowd cheer

  // ---- Controls --------------------------------------------------------------
  // 0 shows the short throttle button, 1 the long one; other values change nothing.
  void ChangeControls(int index);
  static float GetInput(const eng::DriveButton* button);
  // Reads the two throttle buttons into sliderGasInput (step 9 of the pull alone).
  void GetInput();
  void OnFrameRateSliderChange(float value);

  // ---- Arena set-up --------------------------------------------------------
  void SetupWeather(int index);
  void AttachDriver(eng::VehicleController* controller, const eng::Template* driverTemplate);
  // Spins the four wheel models about their own x axes by frame time x angle degrees.
  static void RotateWheel(eng::VehicleController* controller, float angle);

  // The player's tractor index used at start (for tests and the result line).
  int playerVehicleIndex = 0;

 private:
  eng::Routine PrepareTractors();
  eng::GameObject* SpawnTractor(int index, eng::Transform* mount, const char* what);
  void ReadRunState();
  void CreateEngineSounds();
  static float Pitch(const EngineModificationItem& item, float throttle01);
  void SetEngineHeat(float heat);
  static void SmokeAll(std::vector<eng::Ref<eng::ExhaustEffect>>& exhausts);
  static std::vector<eng::Ref<eng::ExhaustEffect>> PrepareExhausts(eng::GameObject* tractor);

  eng::RoutineHandle countdown_;
};

}  // namespace game
