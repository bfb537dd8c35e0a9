#pragma once
// LevelManager: the controller of the driving scene, shared by missions
// and free roam. When the scene starts it reads the run state, stops the
// menu's timed interstitials, starts the chosen mode and spawns the chosen
// tractor (with its stored look and speed upgrade, the driver seated); every
// frame it counts the time spent in the scene on the elapsed-time label.
//
// Modes: 1 runs one mission (level_manager_missions.cpp, the missions
// code's half: route, trolley, cargo, countdown); 0 is free roam (no guide
// line, no time-left label, the banner requested); any other value only
// spawns the tractor.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
class LineRenderer;
class Template;
class Trailer;
class Transform;
class VehicleController;
}  // namespace eng
namespace eng::ui {
class Text;
}

namespace game {

class CharacterManager;
struct VehicleListSO;

class LevelManager final : public eng::Component {
 public:
  // ---- Scene references -------------------------------------------------
  eng::Ref<eng::LineRenderer> gpsGuideLine;     // the route guide
  eng::Ref<eng::ui::Text> timePassageText;      // "TIME PASSAD: 12"
  eng::Ref<eng::Transform> vehicleSpawnPoint;   // where the tractor starts
  std::shared_ptr<VehicleListSO> vehicleList;   // tractor templates by index
  std::shared_ptr<eng::Template> trolleyTemplate;
  std::shared_ptr<eng::Template> driverTemplate;
  // The time-left label and its background (hidden in free roam until the
  // mission HUD takes them over).
  eng::Ref<eng::GameObject> timeLeftUi;

  // ---- State -------------------------------------------------------------
  int currentLevel = 0;     // mission index (mission number - 1)
  int currentMode = 0;      // copy of the run state's gameplayMode
  float timePassageT = 0;   // seconds since the scene started
  // What SpawnTractor made.
  eng::Ref<eng::VehicleController> playerVehicle;
  eng::Ref<eng::Trailer> trolley;
  eng::Ref<CharacterManager> driver;

  // The elapsed-time label's text; {0} is the whole seconds.
  static constexpr const char* kTimePassageKey = "TIME_PASSAD";
  static constexpr const char* kTimePassageFormat = "TIME PASSAD: {0}";
  static std::string TimePassageLabel(float seconds);

  static LevelManager* Instance();

  void Start() override;
  void Update() override;

  void SpawnTractor(bool spawnTrolley);

 private:
  // ---- The mission half (level_manager_missions.cpp) ---------------------
  void StartMission();                   // mode 1
  bool MissionLoadsTrolley() const;      // the current mission's loadWithTrolly
  void LoadMissionCargo();               // the cargo on the trolley, when the mission has one
  void SetMiniMapTarget(eng::GameObject* tractor);
  void TimeLeftUIState(bool state);      // the HUD's time-left label

  // ---- The ads controller, guarded for a missing one (level_manager_ads.cpp)
 public:
  static void AdsEnterGameplay();  // no timed interstitials while driving
  static void AdsRequestBanner();  // free roam shows the banner
  static void AdsBackToMenu();     // timed interstitials again, banner removed

 private:
  void StartFreeRoam();
  static eng::Ref<LevelManager> cache_;
};

}  // namespace game
