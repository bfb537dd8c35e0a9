/*
 * Fills the mission card once from the running mission, then fades it on its own clock and
 * switches its object off. Without a running mission the card is switched off at the start.
 */
#include "missions/mission_intro.h"

#include <algorithm>

#include "missions/level_item.h"
#include "missions/level_manager.h"
#include "missions/mission_texts.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace game {

void MissionIntro::Start() {
  LevelManager* runner = LevelManager::Instance();
  LevelItem* mission = runner ? runner->currentMission() : nullptr;
  if (!mission) {
    gameObject()->SetActive(false);
    return;
  }
  const std::string number = std::to_string(runner->currentLevel + 1);
  std::string title = mission_texts::Format(mission_texts::kMissionNumber, number);
  if (!mission->title.empty()) title += " - " + mission->title;
  if (titleText) titleText->text = title;
  if (briefText) briefText->text = mission->brief;
}

void MissionIntro::Update() {
  // Real time: the card goes away on schedule even while paused.
  clock_ += eng::Time::unscaledDeltaTime();
  // With the default times, 4.8 seconds gives 1 - 0.3 / 0.6, an alpha of 0.5. The 0.01 floor
  // prevents a division by zero when fadeFor is 0.
  float alpha = 1.f - std::clamp((clock_ - showFor) / std::max(fadeFor, 0.01f), 0.f, 1.f);
  if (group) group->alpha = alpha;
  if (alpha <= 0.f) gameObject()->SetActive(false);
}

}  // namespace game
