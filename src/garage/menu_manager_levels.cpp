// The garage's mission levels (screen 13): the level grid with rewards,
// stars and locks, and choosing a level.

#include <string>

#include "gameflow/global_manager.h"
#include "garage/level_button.h"
#include "garage/menu_manager.h"
#include "missions/mission_grade.h"
#include "missions/mission_progress.h"
#include "missions/mission_texts.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

namespace game {

// Creates a button for each mission from 1 to totalMissions and adds up their stars, then writes
// the progress line from the same figures. MissionProgress supplies the completed count, which
// decides both which cards are open and what that line says. A tapped card calls SelectLevel,
// which records the choice in the run state before moving on to screen 34.
void MenuManager::LoadLevelsCard() {
  if (!levelCardTemplate || !levelCardParent) {
    eng::Log::Error("garage: the level grid has no button template or parent");
    return;
  }
  const int completed = MissionProgress::Completed();
  int starsTotal = 0;
  for (int n = 1; n <= totalMissions; ++n) {
    eng::GameObject* go = eng::Instantiate(*levelCardTemplate, levelCardParent.get());
    go->SetName("Level" + std::to_string(n));
    auto* card = go->GetComponent<LevelButton>();
    // A copy without the component is passed over, and its stars stay out of the total.
    if (!card) continue;
    card->Init();
    const int stars = MissionProgress::Stars(n);
    starsTotal += stars;
    // The reward shown is what a three-star finish pays, so the grid never
    // promises more than the mission gives.
    const std::string reward = "$ " + std::to_string(BestReward(n, kDefaultMaxLevelReward));
    // With 4 missions completed, cards 1 to 5 are open and 6 is not. The callback copies n, so
    // each card keeps its own number.
    card->SetData(std::to_string(n), reward, stars, n - 1 <= completed, [this, n] { SelectLevel(n); });
  }
  if (levelProgressText) {
    // Caps the count: 12 completed of 10 reads 10 / 10.
    int done = completed < totalMissions ? completed : totalMissions;
    levelProgressText->text = mission_texts::Format(mission_texts::kLevelsCompleted,
                                                    std::to_string(done) + " / " + std::to_string(totalMissions)) +
                              "     " +
                              mission_texts::Format(mission_texts::kLevelsStars, std::to_string(starsTotal) + " / " +
                                                                                     std::to_string(totalMissions * 3));
  }
}

void MenuManager::SelectLevel(int value) {
  if (GlobalManager* run = GlobalManager::Instance()) {
    run->gameplayMode = 1;
    run->gameScenebuildIndex = 2;
    run->vehicleIndex = currentVehicleIndex;
    run->missionToLoadIndex = value;
  }
  ChangeScreen(34);
}

}  // namespace game
