/*
 * Drives a mission's end: each end call first passes BeginEnd, then sets the panel height, stars
 * and next button, and shows the end screen. Start has to find the parts under "Content" before
 * that; parts that are missing stay null and are skipped. The two end calls without a star
 * argument also freeze time, and the button handlers set the scale back to 1 before they load a
 * scene.
 */
#include "missions/hud_manager.h"

#include "gameflow/global_manager.h"
#include "missions/level_manager.h"
#include "missions/mission_ads.h"
#include "missions/mission_grade.h"
#include "missions/mission_progress.h"
#include "missions/mission_result_panel.h"
#include "missions/mission_texts.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_ids.h"

namespace game {

eng::Ref<HudManager> HudManager::cache_;

HudManager* HudManager::Instance() { return eng::CachedInstance(cache_); }

void HudManager::Start() {
  // Touches arrive as touches and the mouse as one more touch on every
  // platform the game runs on, so there is no mouse emulation to turn off.
  FindEndScreenParts();
  // Undoes a freeze left by an earlier end screen, since the time scale does not belong to this
  // object.
  eng::Time::SetTimeScale(1.f);
}

void HudManager::FindEndScreenParts() {
  if (!endScreen) {
    eng::Log::Error("HudManager: no end screen in this scene");
    return;
  }
  eng::Transform* content = endScreen->transform()->Find("Content");
  if (!content) {
    eng::Log::Error("HudManager: the end screen has no child \"Content\"");
    return;
  }
  endScreenRect = eng::ui::RectTransform::Of(content->gameObject());
  // These paths are tied to the scene's object names: renaming one leaves its reference null, and
  // the end screen then runs without that part.
  if (eng::Transform* s = content->Find("Stars")) stars = s->gameObject();
  if (eng::Transform* n = content->Find("Buttons/NextButton")) nextButton = n->gameObject();
}

// ---- Time left ------------------------------------------------------------------

void HudManager::SetTimeLeftText(int remaining) {
  // The mission timer calls this every frame, so the label is written only when the whole second
  // changes.
  if (remaining == tempRemainingTime) return;
  if (timeLeftText) timeLeftText->text = mission_texts::Format(mission_texts::kTimeLeft, std::to_string(remaining));
  tempRemainingTime = remaining;
}

void HudManager::TimeLeftUI_State(bool state) {
  if (timeLeftText) timeLeftText->gameObject()->SetActive(state);
  if (timeLeftBg) timeLeftBg->gameObject()->SetActive(state);
}

// ---- End screens ------------------------------------------------------------------

bool HudManager::BeginEnd(const char* what) {
  if (missionEnded_) {
    eng::Log::Info(std::string("HudManager: the mission has already ended; ignoring ") + what);
    return false;
  }
  // Nothing here sets it back, so the first end holds for this manager's lifetime.
  missionEnded_ = true;
  return true;
}

int HudManager::MissionNumber() const {
  GlobalManager* run = GlobalManager::Instance();
  return run ? run->missionToLoadIndex : 1;
}

bool HudManager::NextMissionExists() const {
  if (!levelManager) return false;
  // currentLevel counts from 0: with 5 levels, 3 + 1 < 5 has a next mission and 4 + 1 < 5 does
  // not.
  return levelManager->currentLevel + 1 < static_cast<int>(levelManager->levels.size());
}

void HudManager::SetContentHeight(float height) {
  if (endScreenRect) endScreenRect->SetSizeWithCurrentAnchors(eng::ui::Axis::Vertical, height);
}

void HudManager::PlaceStars(int count) {
  if (!stars || !starTemplate) return;
  // Adds stars without clearing old ones; BeginEnd lets an end run once, so they do not pile up. A
  // count of 0 or less adds none.
  for (int i = 0; i < count; ++i) eng::Instantiate(*starTemplate, stars->transform());
}

void HudManager::SetGamoverScreen() {
  if (!BeginEnd("a game over")) return;
  SetContentHeight(kGameOverHeight);
  if (stars) stars->SetActive(false);
  if (nextButton) nextButton->SetActive(false);
  if (resultPanel) resultPanel->ShowFailed();
  if (endScreen) endScreen->SetActive(true);
  mission_ads::ShowInterstitial();
  eng::Time::SetTimeScale(0.f);
}

void HudManager::SetLevelComplete() {
  if (!BeginEnd("a mission completion")) return;
  const int n = MissionNumber();
  int reward = BaseReward(n, maxLevelReward);
  const MissionGrade grade = GradeForTimeLeft(timeLeftPercentage);
  reward += grade.bonus;
  PlaceStars(grade.stars);
  // Record gets the base reward and the grade's bonus as one sum, the same figure the panel shows.
  MissionProgress::Record(n, grade.stars, reward);
  eng::Log::Info("mission " + std::to_string(n) + " complete: " + std::to_string(grade.stars) + " stars, " +
                 std::to_string(reward) + " coins");

  SetContentHeight(kCompleteHeight);
  if (stars) stars->SetActive(true);
  if (nextButton) nextButton->SetActive(NextMissionExists());
  if (resultPanel) resultPanel->ShowComplete(grade.stars, reward);
  if (endScreen) endScreen->SetActive(true);
  mission_ads::ShowInterstitial();
  eng::Time::SetTimeScale(0.f);
}

// Stars given by the caller skip the grading: no coins are recorded, no ad is shown and time keeps
// running.
void HudManager::SetLevelComplete(int starsEarned) {
  if (!BeginEnd("a mission completion")) return;
  const int n = MissionNumber();
  PlaceStars(starsEarned);
  MissionProgress::Record(n, starsEarned, 0);
  SetContentHeight(kGivenStarsHeight);
  if (stars) stars->SetActive(true);
  if (nextButton) nextButton->SetActive(NextMissionExists());
  if (resultPanel) resultPanel->ShowComplete(starsEarned > 0 ? starsEarned : 0, 0);
  if (endScreen) endScreen->SetActive(true);
}

// ---- Buttons ------------------------------------------------------------------------

void HudManager::ReloadLevel() {
  if (endScreen) endScreen->SetActive(false);
  eng::Time::SetTimeScale(1.f);
  auto& scenes = eng::Runtime::Current().scenes();
  scenes.LoadScene(scenes.activeScene() ? scenes.activeScene()->buildIndex() : kDrivingScene);
}

void HudManager::LoadNextLevel() {
  eng::Log::Info("Loading Next Level");
  if (endScreen) endScreen->SetActive(false);
  // Raised before the load starts, so whatever reads the mission number during it sees the next
  // one.
  if (GlobalManager* run = GlobalManager::Instance()) run->missionToLoadIndex += 1;
  eng::Time::SetTimeScale(1.f);
  eng::Runtime::Current().scenes().LoadSceneAsync(kLoadingScene);
}

void HudManager::GoToMenu() {
  eng::Time::SetTimeScale(1.f);
  eng::Runtime::Current().scenes().LoadScene(kMenuScene);
  mission_ads::ResumeTimedAdsForMenu();
}

}  // namespace game
