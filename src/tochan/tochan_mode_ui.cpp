#include "tochan/tochan_mode_ui.h"

#include <string>

#include "ads/ads_manager.h"
#include "gameflow/global_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "playerdata/constants.h"
#include "scenes/scene_ids.h"
#include "tochan/tochan_game_manager.h"
#include "tochan/tochan_match_record.h"

namespace game {

namespace {
eng::Ref<TochanModeUI> instanceCache;

void Show(const eng::Ref<eng::GameObject>& go, bool state) {
  if (go && go->activeSelf() != state) go->SetActive(state);
}
}  // namespace

TochanModeUI* TochanModeUI::Instance() { return eng::CachedInstance(instanceCache); }

void TochanModeUI::Start() {
  // Touches and the mouse are one pointer path on this platform, so there
  // is no mouse emulation from touches to switch off here.
  eng::Time::SetTimeScale(1.f);
  RefreshScore();
}

void TochanModeUI::RefreshScore() {
  if (playerWinCountText) playerWinCountText->text = std::to_string(playerWinCount);
  if (enemyWinCountText) enemyWinCountText->text = std::to_string(enemyWinCount);
}

// ---- Rounds -------------------------------------------------------------------

void TochanModeUI::PlayerWin() { RoundOver(playerWinCount, "YOU WIN"); }
void TochanModeUI::PlayerLose() { RoundOver(enemyWinCount, "YOU LOSE"); }

void TochanModeUI::RoundOver(int& winCount, const char* roundText) {
  // A round is decided once: every collider of a tractor crossing the line,
  // or both tractors' lines in one step, would otherwise score it again and
  // could end, pay and count the match twice.
  if (!gameManager || gameManager->isGameOver) return;
  ++winCount;
  gameManager->isGameOver = true;
  if (CheckMatchFinish()) return;
  Show(roundWinPanel, true);
  if (roundWinText) roundWinText->text = roundText;
}

std::pair<const char*, const char*> TochanModeUI::CounterKeys(int difficultyIndex) {
  switch (difficultyIndex) {
    case 2:
      return {keys::TochanAllTimePlayedHard, keys::TochanTotalTrophiesHard};
    case 1:
      return {keys::TochanAllTimePlayedMedium, keys::TochanTotalTrophiesMedium};
    default:
      return {keys::TochanAllTimePlayed, keys::TochanTotalTrophies};
  }
}

bool TochanModeUI::CheckMatchFinish() {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd();
  if (gameManager) gameManager->ResetRoundItems();
  GlobalManager* run = GlobalManager::Instance();
  // Every real game has a run state; an arena started on its own counts as easy.
  const auto [playedKey, trophiesKey] = CounterKeys(run ? run->difficultyIndex : 0);

  if (enemyWinCount > 1) {
    ShowMatchResult(false, kLoseReward);
    RecordTochanMatch(kLoseReward, playedKey, nullptr);
    return true;
  }
  if (playerWinCount < 2) return false;
  ShowMatchResult(true, kWinReward);
  RecordTochanMatch(kWinReward, playedKey, trophiesKey);
  return true;
}

void TochanModeUI::ShowMatchResult(bool won, int reward) {
  if (levelRewardText) levelRewardText->text = "REWARD: " + std::to_string(reward);
  if (levelWinLoseText) {
    levelWinLoseText->text = won ? "YOU WIN THE TOURNAMENT" : "YOU LOST THE TOURNAMENT";
    levelWinLoseText->color = won ? eng::vec4(0, 1, 0, 1) : eng::vec4(1, 0, 0, 1);
  }
  if (levelTrophiesText) levelTrophiesText->text = won ? "TROPHIES EARNED: 1" : "TROPHIES EARNED: 0";
  Show(levelWinPanel, true);
}

void TochanModeUI::NextRound() {
  Show(roundWinPanel, false);
  RefreshScore();
  if (!gameManager) return;
  gameManager->ResetGameState();
  gameManager->ResetPlayerPos();
  gameManager->DoCountdown();
}

void TochanModeUI::ChangeCamera() {
  if (cameraModes.empty()) return;
  cameraIndex = cameraIndex >= static_cast<int>(cameraModes.size()) - 1 ? 0 : cameraIndex + 1;
  if (!cameraRoot) return;
  cameraRoot->SetLocalPosition(cameraModes[cameraIndex].pos);
  cameraRoot->SetLocalEulerAngles(cameraModes[cameraIndex].rot);
}

// ---- Leaving ---------------------------------------------------------------------

void TochanModeUI::GoToMainMenu() {
  eng::Time::SetTimeScale(1.f);
  eng::Runtime::Current().scenes().LoadScene(kMenuScene);
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->isShowTimedAd = true;
    ads->adTimer = 0;
    ads->DestroyBannerAd();
  }
}

void TochanModeUI::PlayAgain() {
  eng::Time::SetTimeScale(1.f);
  // The run state keeps the options, so the loading scene brings a fresh
  // match with a new draw of the computer's speed. It names the arena even
  // when the arena was started on its own.
  if (GlobalManager* run = GlobalManager::Instance()) run->gameScenebuildIndex = kTochanScene;
  eng::Runtime::Current().scenes().LoadScene(kLoadingScene);
}

}  // namespace game
