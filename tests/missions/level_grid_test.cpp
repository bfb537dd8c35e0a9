// The garage's mission level grid in the shipped menu scene: locks from the
// stored progress, stars, the reward a perfect run pays, choosing a level.

#include <gtest/gtest.h>

#include "gameflow/global_manager.h"
#include "garage/level_button.h"
#include "garage/menu_manager.h"
#include "platform/core/prefs_store.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "playerdata/constants.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"

namespace {

using eng::PrefsStore;
using testing_support::GameFixture;

// Callers take entry n - 1 of the result as the button of level n, so buttons[0] is level 1 and
// buttons[59] is level 60.
std::vector<game::LevelButton*> Buttons(GameFixture& f) { return f.runtime().FindAll<game::LevelButton>(true); }

// Counts the children under starsParent without asking whether they are active, so a star that was
// only hidden would still be counted.
int StarsOn(const game::LevelButton* b) { return static_cast<int>(b->starsParent->children().size()); }

TEST(LevelGrid, AFreshPlayerHasOnlyLevelOneOpen) {
  GameFixture f;
  f.LoadScene(game::kMenuScene);
  f.StepFrames(2);
  auto buttons = Buttons(f);
  ASSERT_EQ(buttons.size(), 60u);
  EXPECT_TRUE(buttons[0]->button->interactable);
  EXPECT_FALSE(buttons[0]->lockGo->activeSelf());
  EXPECT_EQ(buttons[0]->levelCount->text, "1");
  EXPECT_EQ(buttons[0]->rewardText->text, "$ 2500") << "what a three-star finish pays";
  EXPECT_EQ(StarsOn(buttons[0]), 0);
  for (size_t i = 1; i < buttons.size(); ++i) {
    EXPECT_FALSE(buttons[i]->button->interactable) << i + 1;
    EXPECT_TRUE(buttons[i]->lockGo->activeSelf()) << i + 1;
  }
  // The base reward stops at 6000 from level 11 on, so level 60 shows 6000 + 1500.
  EXPECT_EQ(buttons[59]->rewardText->text, "$ 7500") << "never the 31000 the payout cannot reach";
}

TEST(LevelGrid, ProgressOpensLevelsAndShowsStarsAndChoosingOneGoesToTheWeather) {
  GameFixture f;
  // The store is filled before the scene loads, because the buttons are checked as the scene sets
  // them up from it.
  PrefsStore::SetInt(game::Constants::CompletedLevelsKey, 5);
  PrefsStore::SetInt("LEVEL_3", 2);
  PrefsStore::SetInt("LEVEL_1", 3);
  f.LoadScene(game::kMenuScene);
  f.StepFrames(2);
  auto buttons = Buttons(f);
  ASSERT_EQ(buttons.size(), 60u);
  // Five completed levels open one more: 1 to 6 can be pressed, 7 to 60 cannot.
  for (int n = 1; n <= 60; ++n) EXPECT_EQ(buttons[n - 1]->button->interactable, n <= 6) << n;
  // The stored keys count from 1 and the buttons from 0, so LEVEL_3 belongs to buttons[2]. Level 2
  // counts as completed here but has no stored grade, so it shows no stars.
  EXPECT_EQ(StarsOn(buttons[2]), 2);
  EXPECT_EQ(StarsOn(buttons[0]), 3);
  EXPECT_EQ(StarsOn(buttons[1]), 0);
  auto* menu = f.Find<game::MenuManager>(true);
  ASSERT_TRUE(menu && menu->levelProgressText);
  EXPECT_EQ(menu->levelProgressText->text.substr(0, 6), "5 / 60");

  buttons[5]->button->onClick.Invoke();  // level 6, the newest open one
  auto* run = game::GlobalManager::Instance();
  EXPECT_EQ(run->missionToLoadIndex, 6) << "the level's own number, not its index";
  EXPECT_EQ(run->gameplayMode, 1);
  EXPECT_EQ(run->gameScenebuildIndex, 2);
  EXPECT_EQ(menu->currentScreenIndex, 34);
}

}  // namespace
