// The mission runner and HUD in the mission sandbox (a flat test ground with
// a road, a loading dock and a pond): starting a mission, the countdown,
// completion and failure, what is paid and stored, and ending only once.

#include <gtest/gtest.h>

#include "gameflow/global_manager.h"
#include "missions/cargo_manager.h"
#include "missions/hud_manager.h"
#include "missions/level_item.h"
#include "missions/level_manager.h"
#include "missions/mission_progress.h"
#include "platform/core/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "playerdata/constants.h"
#include "scenes/mission_sandbox_scene.h"
#include "support/game_fixture.h"

namespace {

using eng::PrefsStore;
using game::HudManager;
using game::LevelItem;
using game::LevelManager;
using testing_support::GameFixture;

// Asks for activity in the hierarchy, so an object under a hidden parent counts as not shown. An
// empty reference counts as not shown too.
bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }

// Starts the chosen mission the way the game does, through the global run settings and a scene
// load. The runner and HUD pointers belong to that scene, so after another scene loads they must
// be looked up again.
struct Sandbox {
  GameFixture f;
  LevelManager* runner = nullptr;
  HudManager* hud = nullptr;

  explicit Sandbox(int mission, testing_support::FixtureOptions options = {}) : f(options) {
    // The settings are written before LoadScene, because the runner picks its mission when the
    // scene starts.
    auto* run = game::GlobalManager::Instance();
    run->gameplayMode = 1;
    run->missionToLoadIndex = mission;
    run->vehicleIndex = 0;
    f.LoadScene(game::kMissionSandboxScene);
    f.StepFrames(2);
    runner = f.Find<LevelManager>();
    hud = f.Find<HudManager>();
  }
  LevelItem* mission() const { return runner->currentMission(); }
  // The starting currency is the fallback when nothing is stored, so a player who was never paid
  // reads 100000.
  int Coins() const { return PrefsStore::GetInt(game::Constants::CurrencyKey, game::Constants::StartingCurrency); }
  // Puts the tractor (with its trolley, if any) on the destination.
  void DriveIntoMarker() {
    // Needs a running mission whose marker has been placed. The tenth of a metre keeps the tractor
    // from being set into the ground.
    eng::vec3 to = mission()->marker->transform()->position() + eng::vec3(0, 0.1f, 0);
    runner->tractor->transform()->SetPosition(to);
    // A few frames let the physics notice the overlap and the mission react to it.
    f.StepFrames(3);
  }
};

TEST(MissionRunner, AnUntimedRunShowsTheRouteButNoTimeLabel) {
  Sandbox s(1);
  ASSERT_TRUE(s.runner && s.hud);
  EXPECT_EQ(s.runner->levels.size(), 3u);
  // Missions are numbered from 1 in the settings and from 0 in the runner, so mission 1 is level
  // 0.
  EXPECT_EQ(s.runner->currentLevel, 0);
  LevelItem* m = s.mission();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isActiveAndEnabled());
  EXPECT_FALSE(s.runner->levels[1]->gameObject()->activeSelf()) << "only the chosen mission runs";
  EXPECT_EQ(s.runner->gpsGuideLine->positions(), m->markerPoints);
  EXPECT_FALSE(s.hud->timeLeftText->gameObject()->activeSelf());
  EXPECT_FALSE(s.hud->timeLeftBg->gameObject()->activeSelf());
  EXPECT_FALSE(s.runner->trolley) << "mission 1 has no trolley";
  ASSERT_TRUE(m->marker);
  EXPECT_NEAR(m->marker->transform()->position().y, 0.02f, 1e-3) << "dropped onto the road";
  s.f.StepSeconds(5);
  EXPECT_FALSE(s.hud->missionEnded()) << "never fails by time";
}

TEST(MissionRunner, ATrolleyMissionCarriesOneCargoOnTheTrolleyAndOneOnTheDock) {
  Sandbox s(2);
  LevelItem* m = s.mission();
  ASSERT_TRUE(m && s.runner->trolley && s.runner->trolleyCargo && m->dockCargo);
  auto* trailer = s.runner->trolley->GetComponent<eng::Trailer>();
  ASSERT_NE(trailer, nullptr);
  EXPECT_TRUE(trailer->attached());
  EXPECT_EQ(s.runner->trolleyCargo->transform()->parent(), trailer->cargoAttachPoint.get());
  EXPECT_NEAR(glm::distance(m->dockCargo->transform()->position(), m->cargoSpawnPos), 0, 0.05f);
  // Two copies of the load, each of loose items that can fall.
  const size_t items = s.runner->trolleyCargo->GetComponentsInChildren<game::CargoManager>().size();
  EXPECT_GT(items, 1u);
  EXPECT_EQ(m->dockCargo->GetComponentsInChildren<game::CargoManager>().size(), items);
  // Counting the whole scene shows that the trolley's load and the dock's load are the only ones
  // and that no third copy is lying about.
  EXPECT_EQ(s.f.runtime().FindAll<game::CargoManager>().size(), 2 * items);
  EXPECT_TRUE(s.hud->timeLeftText->gameObject()->activeSelf());
  // The timer starts at 90 and the fixture has already stepped a little, so about 89.9 is left,
  // cut to 89.
  EXPECT_EQ(s.hud->timeLeftText->text, "TIME LEFT: 89");
  // Careful driving keeps the load: it settles on the bed and stays there.
  s.f.StepSeconds(3);
  EXPECT_FALSE(s.hud->missionEnded());
  EXPECT_NEAR(glm::distance(s.runner->trolleyCargo->transform()->position(), trailer->cargoAttachPoint->position()), 0,
              0.3f);
}

TEST(MissionRunner, EnteringTheMarkerPaysGradesAndOpensTheNextMission) {
  Sandbox s(2);
  s.DriveIntoMarker();
  ASSERT_TRUE(s.hud->missionEnded());
  EXPECT_TRUE(Shown(s.hud->endScreen));
  EXPECT_FALSE(s.mission()->marker->activeSelf()) << "the marker fires once";
  // A paid completion stops the game clock. Whatever leaves the end screen has to start it again.
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  // 90 s timer, a few seconds used: more than half left, three stars.
  EXPECT_EQ(s.hud->stars->transform()->children().size(), 3u);
  // The starting 100000, the base of 1500 for mission 2 and the three-star bonus of 1500.
  EXPECT_EQ(s.Coins(), 100000 + 1500 + 1500);
  EXPECT_EQ(game::MissionProgress::Stars(2), 3);
  EXPECT_EQ(game::MissionProgress::Completed(), 2);
  EXPECT_TRUE(Shown(s.hud->nextButton));
  // The end screen's height depends on how the mission ended: 450 here, 155 after a failure and
  // 200 when the stars are given by the caller.
  EXPECT_FLOAT_EQ(s.hud->endScreenRect->sizeDelta().y, 450);
}

TEST(MissionRunner, AFreshPlayerCompletingMissionOneHas102500) {
  Sandbox s(1);
  s.DriveIntoMarker();
  // 1000 base plus the full bonus of 1500: a mission without a timer is graded as if all the time
  // were left.
  EXPECT_EQ(s.Coins(), 102500);
  EXPECT_EQ(game::MissionProgress::Completed(), 1);
}

TEST(MissionRunner, TheLastMissionHidesNext) {
  Sandbox s(3);
  s.DriveIntoMarker();
  ASSERT_TRUE(s.hud->missionEnded());
  EXPECT_FALSE(Shown(s.hud->nextButton));
}

TEST(MissionRunner, CompletingAnEarlierMissionNeverLowersProgressOrGrade) {
  Sandbox s(3);
  // Written after the scene has loaded, so completion has to compare with what the store holds at
  // that moment, not with values read at the start.
  PrefsStore::SetInt(game::Constants::CompletedLevelsKey, 5);
  PrefsStore::SetInt("LEVEL_3", 3);
  // Ten percent is below the 50 needed for two stars, so the run earns no bonus.
  s.hud->SetTImeLeftPercentage(10);  // a slow run: one star
  s.hud->SetLevelComplete();
  EXPECT_EQ(game::MissionProgress::Completed(), 5);
  EXPECT_EQ(game::MissionProgress::Stars(3), 3) << "the best grade is kept";
  EXPECT_EQ(s.hud->stars->transform()->children().size(), 1u) << "the run itself earned one";
  EXPECT_EQ(s.Coins(), 100000 + 2000) << "still paid: base only";
}

TEST(MissionRunner, AMissionEndsOnceSoAFailureNeverPays) {
  {
    // Each sandbox has its own block, so the first fixture is gone before the second one is built.
    Sandbox s(2);
    s.hud->SetGamoverScreen();
    s.hud->SetLevelComplete();  // the tractor rolls into the marker behind the end screen
    // The form that takes stars is tried as well, since it too must do nothing once the mission
    // has ended.
    s.hud->SetLevelComplete(3);
    EXPECT_EQ(s.Coins(), 100000);
    EXPECT_EQ(game::MissionProgress::Completed(), 0);
    EXPECT_FALSE(Shown(s.hud->stars));
    EXPECT_FLOAT_EQ(s.hud->endScreenRect->sizeDelta().y, 155);
  }
  {
    Sandbox s(2);
    s.hud->SetLevelComplete();
    const int paid = s.Coins();
    // The reverse order: a failure that arrives late must neither take the money back nor replace
    // the screen of the completed mission.
    s.hud->SetGamoverScreen();  // the timer runs out on the same frame
    EXPECT_EQ(s.Coins(), paid);
    EXPECT_TRUE(Shown(s.hud->stars));
    EXPECT_TRUE(Shown(s.hud->nextButton));
  }
}

TEST(MissionRunner, CargoTouchingTheRoadEndsTheMission) {
  Sandbox s(2);
  ASSERT_TRUE(s.mission()->dockCargo);
  auto* bale = s.mission()->dockCargo->GetComponentInChildren<game::CargoManager>();
  ASSERT_NE(bale, nullptr);
  // A single bale is moved and the rest stay on the dock, which shows that losing one item is
  // enough to fail.
  bale->transform()->SetPosition({0, 0.6f, 20});  // one bale off the dock onto the road
  s.f.StepSeconds(1);
  EXPECT_TRUE(s.hud->missionEnded());
  EXPECT_FALSE(Shown(s.hud->stars));
  EXPECT_EQ(s.Coins(), 100000);
}

TEST(MissionRunner, AFailureZoneWatchingThePlayerEndsTheMission) {
  Sandbox s(2);
  // This spot lies inside one of the sandbox's failure zones. Moving the zone in the scene means
  // changing it here too.
  s.runner->tractor->transform()->SetPosition({40, 0.3f, 100});
  s.f.StepFrames(3);
  EXPECT_TRUE(s.hud->missionEnded());
  EXPECT_EQ(s.Coins(), 100000);
}

TEST(MissionRunner, MissionNumbersOutsideTheSceneAreMended) {
  {
    // Zero is raised to the first mission and 99 lowered to the last of the three. The log names
    // the mended number counted from 1, while currentLevel counts from 0.
    Sandbox s(0);
    EXPECT_EQ(s.runner->currentLevel, 0);
    EXPECT_TRUE(s.mission()->isActiveAndEnabled());
    EXPECT_TRUE(s.f.log().ContainsText("playing mission 1"));
  }
  {
    Sandbox s(99);
    EXPECT_EQ(s.runner->currentLevel, 2);
    EXPECT_TRUE(s.mission()->isActiveAndEnabled());
    EXPECT_TRUE(s.f.log().ContainsText("playing mission 3"));
  }
}

TEST(MissionRunner, TheCountdownFailsTheMissionWhenItRunsOut) {
  Sandbox s(3);  // 30 s
  s.f.StepSeconds(20);
  EXPECT_FALSE(s.hud->missionEnded());
  // About 10 s of 30 are left. Measured against half the timer that is 10 / 15, or 66 percent, and
  // the limit of 67 leaves a little room for frame rounding.
  EXPECT_LE(s.hud->timeLeftPercentage, 67);
  EXPECT_EQ(s.hud->timeLeftText->text, "TIME LEFT: " + std::to_string(static_cast<int>(s.mission()->timer)));
  // Together with the 20 s before, this makes 31, just past the 30 s timer.
  s.f.StepSeconds(11);
  EXPECT_TRUE(s.hud->missionEnded());
  EXPECT_FALSE(Shown(s.hud->nextButton));
  EXPECT_EQ(s.Coins(), 100000);
}

TEST(MissionRunner, AMissionBuildsItsOwnLoadingDockForTheCargo) {
  Sandbox s(3);
  LevelItem* m = s.mission();
  ASSERT_TRUE(m && m->dockCargo);
  EXPECT_NEAR(m->cargoSpawnPos.y, 1.05f, 0.02f) << "the dock's top, on the ground";
  s.f.StepSeconds(2);
  EXPECT_FALSE(s.hud->missionEnded()) << "cargo at rest on its dock loses nothing";
  // Each item is checked by itself against a height a little below the dock's top of 1.05, so a
  // single one that fell to the ground is found.
  for (auto* item : m->dockCargo->GetComponentsInChildren<game::CargoManager>())
    EXPECT_GT(item->transform()->position().y, 0.9f);
}

TEST(MissionRunner, PausingFreezesTheCountdown) {
  Sandbox s(3);
  const float before = s.mission()->timer;
  eng::Time::SetTimeScale(0.f);
  // Frames go on being stepped while the time scale is 0, so this shows that the countdown follows
  // game time and not the number of frames.
  s.f.StepSeconds(5);
  EXPECT_FLOAT_EQ(s.mission()->timer, before);
  eng::Time::SetTimeScale(1.f);
  s.f.StepSeconds(1);
  // A full second should be gone. The 0.9 allows for the last frame not landing exactly on it.
  EXPECT_LT(s.mission()->timer, before - 0.9f);
}

TEST(HudManager, TheTimeLabelChangesOncePerWholeSecond) {
  Sandbox s(1);
  s.hud->SetTimeLeftText(59);
  EXPECT_EQ(s.hud->timeLeftText->text, "TIME LEFT: 59");
  // The text is overwritten by hand, so a second call with the same value would give itself away
  // by replacing it.
  s.hud->timeLeftText->text = "untouched";
  s.hud->SetTimeLeftText(59);
  EXPECT_EQ(s.hud->timeLeftText->text, "untouched");
  s.hud->SetTimeLeftText(58);
  EXPECT_EQ(s.hud->timeLeftText->text, "TIME LEFT: 58");
}

TEST(HudManager, GivenStarsRecordWithoutPayingOrStoppingTime) {
  Sandbox s(2);
  PrefsStore::SetInt(game::Constants::CompletedLevelsKey, 7);
  // With the stars given, the grade is stored but no coins are paid and the clock keeps running,
  // unlike the form without an argument.
  s.hud->SetLevelComplete(2);
  EXPECT_EQ(s.Coins(), 100000);
  EXPECT_EQ(game::MissionProgress::Stars(2), 2);
  EXPECT_EQ(game::MissionProgress::Completed(), 7) << "only ever raised";
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_FLOAT_EQ(s.hud->endScreenRect->sizeDelta().y, 200);
  EXPECT_EQ(s.hud->stars->transform()->children().size(), 2u);
}

TEST(HudManager, TheButtonsLeaveWithTimeRunningAgain) {
  Sandbox s(2);
  // LoadNextLevel goes to the scene named here, so it must point back at the sandbox or the wait
  // below would never see it.
  game::GlobalManager::Instance()->gameScenebuildIndex = game::kMissionSandboxScene;
  // Ending the mission stops time, which gives LoadNextLevel something to undo.
  s.hud->SetLevelComplete();
  s.hud->LoadNextLevel();
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(game::GlobalManager::Instance()->missionToLoadIndex, 3);
  EXPECT_TRUE(s.f.log().ContainsText("Loading Next Level"));
  EXPECT_FALSE(Shown(s.hud->endScreen));
  s.f.StepFrames(1);
  EXPECT_EQ(s.f.runtime().scenes().activeScene()->buildIndex(), 1) << "through the loading scene";
  ASSERT_TRUE(
      s.f.StepUntil([&] { return s.f.runtime().scenes().activeScene()->buildIndex() == game::kMissionSandboxScene; }));
  s.f.StepFrames(2);
  // The sandbox was loaded anew and s.runner belonged to the scene before, so the runner is looked
  // up again.
  auto* next = s.f.Find<LevelManager>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->currentLevel, 2) << "the next mission runs";
}

}  // namespace
