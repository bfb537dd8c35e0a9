// The garage's Tochan options (screen 28) through the real widgets: the
// opponent list, the choices stored in the run state as they change and
// shown again on return, the record per difficulty, and START.

#include <gtest/gtest.h>

#include <string>

#include "gameflow/global_manager.h"
#include "garage/menu_manager.h"
#include "platform/core/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

namespace {

using eng::PrefsStore;
using game::GlobalManager;
using testing_support::GameFixture;
namespace b = eng::ui::build;

// Drives the garage menu by pointer: widgets are found by object name or through MenuManager,
// pressed at their centre, and the result is read from the dropdowns, the texts and the
// GlobalManager run state. Each test makes a GameFixture and then a Garage, whose constructor
// registers and loads the scene. Preferences are therefore stored before the Garage is made, while
// run state may be changed later, before the screen that shows it opens. ToTochanScreen must come
// before Choose, which needs the dropdowns on display.
constexpr int kGarageScene = 231;

struct Garage {
  tractor_fixture::Content content = tractor_fixture::MakeContent();
  game::GarageContent garage;
  game::GarageObjects objects;
  GameFixture& game;

  explicit Garage(GameFixture& g) : game(g) {
    garage.vehicleList = std::make_shared<game::VehicleListSO>();
    // Three tractors named Yard0 to Yard2, all unlocked. The expected option counts and names in
    // the tests depend on this number.
    for (int i = 0; i < 3; ++i)
      garage.vehicleList->vehicleTemplates.push_back(
          tractor_fixture::MakeTractor(content, {.vehicleName = "Yard" + std::to_string(i), .isUnlocked = true}));
    // The builder captures this and fills objects, so the Garage must stay at the same address and
    // outlive every load of the scene. Until a load has run the builder, menu() has nothing to
    // return.
    game.runtime().scenes().Register(kGarageScene, "Garage", [this](eng::Scene&) -> eng::SceneBuild {
      objects = game::BuildGarage(garage);
      co_return;
    });
    game.LoadScene(kGarageScene);
    game.StepFrames(2);
  }
  game::MenuManager* menu() const { return objects.menu; }

  // Half the size is added to the corner, so a rect at x 100 with width 40 is tapped at x 120. The
  // object must have a RectTransform, as the lookup is not checked.
  static eng::vec2 Centre(eng::GameObject* go) {
    eng::Rect r = go->GetComponent<eng::ui::RectTransform>()->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  // Press and release fall in different frames, so the widgets see the pointer go down before it
  // comes up. The two frames afterwards let the reaction to the tap happen before the caller
  // looks.
  void TapAt(eng::vec2 p) {
    eng::Input::InjectPointerDown(0, p);
    game.StepFrames(1);
    eng::Input::InjectPointerUp(0, p);
    game.StepFrames(2);
  }
  // A failed ASSERT returns from this helper only. The calling test is marked as failed but
  // carries on with its next line.
  void Tap(const std::string& name) {
    eng::GameObject* go = game.FindObject(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->activeInHierarchy()) << name << " is hidden";
    TapAt(Centre(go));
  }
  // Opens a dropdown and taps its option `index`.
  void Choose(eng::ui::Dropdown* d, int index) {
    TapAt(Centre(d->gameObject()));
    ASSERT_TRUE(d->isExpanded());
    // The rows are looked up after the tap because they belong to the opened list. The path must
    // match the way the dropdown builds its list.
    b::Node items = b::Node(d->listObject()).Child("Scroll/Viewport/Content");
    ASSERT_TRUE(items);
    // The index counts the children of Content, so it equals the option number only while there is
    // one child per option, in option order. A bad index fails in at() instead of tapping the
    // wrong row.
    eng::GameObject* item = items.transform()->children().at(index)->gameObject();
    // One more frame passes before Centre reads the row's rectangle, so the tap uses the position
    // the row has by then.
    game.StepFrames(1);
    TapAt(Centre(item));
  }
  // The order matters: Tap refuses hidden objects, so TochanModeButton must already be showing as
  // a result of the first tap.
  void ToTochanScreen() {
    Tap("PlayButton");
    Tap("TochanModeButton");
  }
};

TEST(MenuSceneTochan, OpponentListIsRandomThenEveryTractor) {
  GameFixture game;
  Garage g(game);
  auto* opponents = g.menu()->enemyTractor.get();
  ASSERT_NE(opponents, nullptr);
  // RANDOM plus the three tractors of the fixture. ASSERT guards the indexing below.
  ASSERT_EQ(opponents->options.size(), 4u);
  EXPECT_EQ(opponents->options[0].text, "RANDOM");
  // Options are one ahead of the vehicle list because RANDOM takes place 0: option 1 is Yard0 and
  // option 3 is Yard2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(opponents->options[i + 1].text, "Yard" + std::to_string(i));
  for (auto* d :
       {g.menu()->tochanDifficultyTractor.get(), g.menu()->tochanHookTractor.get(), g.menu()->timeOfDayTractor.get()})
    ASSERT_EQ(d->options.size(), 3u);
  EXPECT_EQ(g.menu()->tochanDifficultyTractor->options[2].text, "HARD");
}

TEST(MenuSceneTochan, ChoicesAreStoredAtOnceAndShownAgainOnReturn) {
  GameFixture game;
  Garage g(game);
  game::MenuManager* m = g.menu();
  GlobalManager* run = GlobalManager::Instance();
  // The garage is already loaded at this point, so the dropdown can show 2 only if the menu reads
  // the run state after loading.
  run->tochanEnemyTractorIndex = 2;  // as if chosen earlier in this run
  g.ToTochanScreen();
  EXPECT_EQ(m->currentScreenIndex, 28);
  EXPECT_EQ(m->enemyTractor->value(), 2);

  g.Choose(m->enemyTractor.get(), 1);  // the first tractor's name
  EXPECT_EQ(run->tochanEnemyTractorIndex, 1);
  // Going back to 0 shows that RANDOM is stored like any other choice and does not leave the
  // earlier 1 in place.
  g.Choose(m->enemyTractor.get(), 0);  // "RANDOM"
  EXPECT_EQ(run->tochanEnemyTractorIndex, 0);
  g.Choose(m->tochanDifficultyTractor.get(), 1);
  g.Choose(m->tochanHookTractor.get(), 2);
  g.Choose(m->timeOfDayTractor.get(), 2);
  EXPECT_EQ(run->difficultyIndex, 1);
  EXPECT_EQ(run->tochanHookIndex, 2);
  EXPECT_EQ(run->timeOfDayIndex, 2);

  // Away and back: the dropdowns follow the run state.
  g.Tap("BackButton");
  EXPECT_EQ(m->currentScreenIndex, 12);
  // The dropdown was left at 1, so seeing 2 on return proves that it was set from the run state
  // and did not merely keep its own value.
  run->difficultyIndex = 2;
  g.Tap("TochanModeButton");
  EXPECT_EQ(m->tochanDifficultyTractor->value(), 2);
  EXPECT_EQ(m->tochanHookTractor->value(), 2);
  EXPECT_EQ(m->timeOfDayTractor->value(), 2);
}

TEST(MenuSceneTochan, StartSetsTheRunStateAndLoadsTheLoadingScene) {
  GameFixture game;
  Garage g(game);
  game::MenuManager* m = g.menu();
  GlobalManager* run = GlobalManager::Instance();
  // Starts away from the expected 0, so the check below can pass only if something on the way to
  // the arena wrote the mode.
  run->gameplayMode = 1;
  run->weatherIndex = 3;
  // One step on from the first tractor, which is why vehicleIndex is expected to be 1 after START.
  g.Tap("NextTractor");
  g.ToTochanScreen();
  g.Tap("TochanStartButton");
  EXPECT_EQ(run->gameplayMode, 0);
  EXPECT_EQ(run->gameScenebuildIndex, game::kTochanScene);
  EXPECT_EQ(run->vehicleIndex, 1);
  EXPECT_EQ(run->weatherIndex, 3);  // no weather choice on the way
  // Through the loading scene, which then brings the arena.
  EXPECT_TRUE(game.log().ContainsText("scene 1 (Loading) started"));
  // Only a few frames have passed since the tap, so the arena must not have started yet; START
  // goes to the loading scene first.
  EXPECT_FALSE(game.log().ContainsText("scene 2 ("));
  (void)m;
}

TEST(MenuSceneTochan, RecordShowsEveryDifficulty) {
  GameFixture game;
  // Stored before the Garage is built, so the values are there when the menu fills its texts. The
  // easy keys carry no suffix, while the other two levels add _MEDIUM and _HARD.
  PrefsStore::SetInt("TOCHAN_TOTAL_TROPHIES", 3);
  PrefsStore::SetInt("TOCHAN_ALL_TIME_PLAYED", 5);
  PrefsStore::SetInt("TOCHAN_TOTAL_TROPHIES_MEDIUM", 1);
  PrefsStore::SetInt("TOCHAN_ALL_TIME_PLAYED_MEDIUM", 4);
  PrefsStore::SetInt("TOCHAN_ALL_TIME_PLAYED_HARD", 2);
  Garage g(game);
  game::MenuManager* m = g.menu();
  EXPECT_EQ(m->easyTrophiesText->text, "TROPHIES : 3");
  EXPECT_EQ(m->easyAllTimeText->text, "ALL TIME PLAYED : 5");
  EXPECT_EQ(m->mediumTrophiesText->text, "TROPHIES : 1");
  EXPECT_EQ(m->mediumAllTimeText->text, "ALL TIME PLAYED : 4");
  // No trophy count was stored for hard, so a missing key has to read as 0 and still give a full
  // line of text.
  EXPECT_EQ(m->hardTrophiesText->text, "TROPHIES : 0");
  EXPECT_EQ(m->hardAllTimeText->text, "ALL TIME PLAYED : 2");
}

}  // namespace
