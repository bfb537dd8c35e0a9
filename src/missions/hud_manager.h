#pragma once
// HudManager: the driving scene's time-left label and the two end screens
// of a mission. Completing a mission grades it, pays coins and records the
// stars and the player's progress; the end screen's buttons replay the
// mission, go on to the next one or return to the garage.
//
// A mission ends once: the first end screen wins and every later end call
// (the cargo touching the road as the tractor enters the marker, the timer
// running out in the same frame) is ignored, so a failed mission can never
// pay and a paid one can never turn into a failure.
//
// The scene set-up gives `endScreen` the children "Content" (its panel),
// "Content/Stars" and "Content/Buttons/NextButton"; `resultPanel` (optional)
// presents the result (title, stars filling in, coins counted up).

#include <cstdint>
#include <memory>
#include <string>

#include "missions/mission_grade.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/template.h"

namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

namespace game {

class LevelManager;
class MissionResultPanel;

class HudManager final : public eng::Component {
 public:
  eng::Ref<LevelManager> levelManager;
  std::shared_ptr<eng::Template> starTemplate;  // one star picture
  eng::Ref<eng::GameObject> endScreen;
  eng::Ref<eng::ui::RectTransform> endScreenRect;  // "Content", found at start
  eng::Ref<eng::GameObject> stars;                 // "Content/Stars", found at start
  eng::Ref<eng::GameObject> nextButton;            // "Content/Buttons/NextButton", found at start
  eng::Ref<eng::ui::Text> timeLeftText;
  eng::Ref<eng::ui::Image> timeLeftBg;
  int32_t timeLeftPercentage = 100;
  int32_t maxLevelReward = kDefaultMaxLevelReward;
  int32_t tempRemainingTime = 0;
  eng::Ref<MissionResultPanel> resultPanel;

  static constexpr const char* timeLeftdisplayStr = "TIME LEFT: {0}";
  static constexpr float kGameOverHeight = 155, kCompleteHeight = 450, kGivenStarsHeight = 200;

  static HudManager* Instance();

  void Start() override;

  void SetGamoverScreen();
  void SetLevelComplete();
  void SetLevelComplete(int starsEarned);
  void SetTImeLeftPercentage(int value) { timeLeftPercentage = value; }
  void SetTimeLeftText(int remaining);
  void TimeLeftUI_State(bool state);

  void ReloadLevel();
  void LoadNextLevel();
  void GoToMenu();

  // An end screen has been shown in this scene.
  bool missionEnded() const { return missionEnded_; }

 private:
  void FindEndScreenParts();
  void SetContentHeight(float height);
  void PlaceStars(int count);
  bool NextMissionExists() const;
  // The mission number from the run state (1 when there is none).
  int MissionNumber() const;
  // True the first time; logs and answers false on any later end call.
  bool BeginEnd(const char* what);

  bool missionEnded_ = false;
  static eng::Ref<HudManager> cache_;
};

}  // namespace game
