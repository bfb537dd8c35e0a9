#pragma once
// TochanModeUI: the match around the rounds. A match is best of three: the
// first side to win two rounds wins. It keeps the round score, shows the
// countdown (driven by TochanGameManager), the round panel and the match
// result, pays the reward (4000 coins for a won tournament, 2000 for a lost
// one), counts matches played and trophies per difficulty, asks for an
// interstitial at every round end, and moves the arena camera between its
// presets. The finish-line triggers (TochanTrigger) decide the rounds.
//
// The score labels are refreshed at arena start and by NextRound only, so the
// round just decided is not yet on them while its panel shows.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "tochan/camera_modes_tochan.h"

namespace eng::ui {
class Text;
}

namespace game {

class TochanGameManager;

class TochanModeUI final : public eng::Component {
 public:
  // ---- Scene references, in declaration order ------------------------------
  eng::Ref<eng::GameObject> roundWinPanel;  // after a round that did not end the match
  eng::Ref<eng::ui::Text> roundWinText;     // "YOU WIN" / "YOU LOSE"
  eng::Ref<eng::GameObject> levelWinPanel;  // the match result
  eng::Ref<eng::ui::Text> levelWinLoseText, levelTrophiesText, levelRewardText;
  eng::Ref<eng::GameObject> countdownPanel;
  eng::Ref<eng::ui::Text> countdownText;  // "3", "2", "1", "GO"
  eng::Ref<TochanGameManager> gameManager;
  int playerWinCount = 0, enemyWinCount = 0;  // rounds won in this match
  eng::Ref<eng::ui::Text> playerWinCountText, enemyWinCountText;
  int cameraIndex = 0;  // current preset; the scene's own placement stands for the start
  eng::Ref<eng::Transform> cameraRoot;
  std::vector<CameraModesTochan> cameraModes;

  // The cached instance, or the first live one among the loaded objects.
  static TochanModeUI* Instance();

  void Start() override;

  // ---- Round and match --------------------------------------------------------
  void NextRound();  // the round panel's continue control
  void PlayerWin();  // from the finish line
  void PlayerLose();
  // True when the match has ended; then the reward is paid and the match recorded.
  bool CheckMatchFinish();
  void ChangeCamera();

  // ---- Leaving the arena -------------------------------------------------------
  // Back to the garage: time runs again, the menu's timed interstitials come
  // back and the banner goes.
  void GoToMainMenu();
  // A new match against the same choices, through the loading scene.
  void PlayAgain();

  // The counter keys of a difficulty: played and trophies.
  static std::pair<const char*, const char*> CounterKeys(int difficultyIndex);
  static constexpr int kWinReward = 4000;
  static constexpr int kLoseReward = 2000;

 private:
  void RefreshScore();
  void RoundOver(int& winCount, const char* roundText);
  void ShowMatchResult(bool won, int reward);
};

}  // namespace game
