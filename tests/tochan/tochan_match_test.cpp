// The Tochan match in the real arena (scene 3 with the shipped tractors),
// headless: the pull and its heat, the countdown, the rounds and the match
// result with its reward and counters, the cameras, the finish lines and the
// run state's choices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ads_manager.h"
#include "driving/character_manager.h"
#include "gameflow/global_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/drive_button.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "playerdata/constants.h"
#include "scenes/menu_scene_start.h"
#include "scenes/scene_ids.h"
#include "scenes/tochan_scene.h"
#include "support/game_fixture.h"
#include "tochan/tochan_game_manager.h"
#include "tochan/tochan_mode_ui.h"
#include "tochan/tochan_trigger.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using game::GlobalManager;
using game::TochanGameManager;
using game::TochanModeUI;
using testing_support::GameFixture;

// The indices written into the run state before the arena loads. A test names only the fields it
// cares about, so `{.difficulty = 2}` keeps opponent choice 2, tractor 0, hook 0 and time of day
// 0.
struct RunChoices {
  int vehicle = 0, enemy = 2, difficulty = 0, hook = 0, timeOfDay = 0;
};

// Loads the arena with the given choices and keeps raw pointers to its two managers. Both objects
// belong to the loaded scene, so after another scene load they must be looked up again, as the
// play-again test does.
struct Arena {
  GameFixture& game;
  TochanGameManager* m = nullptr;
  TochanModeUI* ui = nullptr;

  // The choices are written before LoadScene because the arena takes its set-up from the run
  // state. The managers are fetched only after one stepped frame.
  Arena(GameFixture& g, RunChoices c = {}, bool ads = false) : game(g) {
    if (ads) {
      game::BuildAdsManager();  // as the menu makes it; it stays for the run
      game.StepFrames(1);
    }
    GlobalManager* run = GlobalManager::Instance();
    run->vehicleIndex = c.vehicle;
    run->tochanEnemyTractorIndex = c.enemy;
    run->difficultyIndex = c.difficulty;
    run->tochanHookIndex = c.hook;
    run->timeOfDayIndex = c.timeOfDay;
    game.LoadScene(game::kTochanScene);
    game.StepFrames(1);
    m = game.Find<TochanGameManager>();
    ui = TochanModeUI::Instance();
  }
  float RigZ() const { return m->transform()->position().z; }
  // Six seconds is a ceiling, not a wait: stepping ends as soon as the round is open. A failed
  // ASSERT here leaves only this helper, and the calling test carries on.
  void AfterCountdown() {
    ASSERT_TRUE(game.StepUntil([&] { return !m->isGameOver; }, 6.f));
  }
  // Presses or releases the short throttle only, and the state lasts until the next call. Tests of
  // the long pedal press it themselves.
  void Hold(bool on) {
    if (m->gradualGasButton) m->gradualGasButton->SetPressed(on);
  }
};

// The label is checked at three moments: "3" at the start, "1" after two seconds and "GO" after
// three. The throttle is held for the first two seconds to show that input is ignored until the
// round opens.
TEST(TochanMatch, CountdownFreezesTheRigThenIdlePullsAtTheMinimum) {
  GameFixture game;
  Arena a(game);
  ASSERT_NE(a.m, nullptr);
  ASSERT_NE(a.ui, nullptr);
  EXPECT_TRUE(a.m->isGameOver);
  EXPECT_EQ(a.ui->countdownText->text, "3");
  // Pressing during the countdown moves nothing and heats nothing.
  a.Hold(true);
  game.StepSeconds(2.f);
  EXPECT_EQ(a.ui->countdownText->text, "1");
  EXPECT_FLOAT_EQ(a.RigZ(), 0.f);
  EXPECT_FLOAT_EQ(a.m->engineHeat, 0.f);
  a.Hold(false);
  game.StepSeconds(1.f);
  EXPECT_EQ(a.ui->countdownText->text, "GO");
  a.AfterCountdown();
  EXPECT_FALSE(a.ui->countdownPanel->activeSelf());
  game.StepSeconds(0.5f);  // the released button falls back to 0

  // The start position is taken only after the released button has settled, so the two seconds
  // that follow have one constant input.
  const float z0 = a.RigZ();
  game.StepSeconds(2.f);
  EXPECT_FLOAT_EQ(a.m->playerInput, 0.3f);
  // Net speed is input times player speed minus enemy speed. With speeds of 1.0 and 0.5, for
  // example, idle gives 2 * (0.3 - 0.5) = -0.4, a slide away from the player's line, which lies
  // towards positive z.
  EXPECT_NEAR(a.RigZ() - z0, 2.f * (0.3f * a.m->playerSpeed - a.m->enemySpeed), 0.03f);
  EXPECT_FLOAT_EQ(a.m->engineHeat, 0.f);  // idle does not heat
}

TEST(TochanMatch, TwoButtonsGiveTwoClampedToOne) {
  GameFixture game;
  Arena a(game);
  a.AfterCountdown();
  a.m->gradualGasLongButton->SetActive(true);  // both shown, both held
  a.m->gradualGasButton->SetPressed(true);
  a.m->gradualGasLongButton->SetPressed(true);
  game.StepSeconds(1.f);
  // One second lets both buttons rise to 1. Their plain sum, 1 + 1 = 2, stays in sliderGasInput;
  // playerInput is the clamped value, and the engine note sits at its highest pitch.
  EXPECT_FLOAT_EQ(a.m->sliderGasInput, 2.f);
  EXPECT_FLOAT_EQ(a.m->playerInput, 1.f);
  EXPECT_FLOAT_EQ(a.m->playerEngineSound->pitch(), a.m->playerEngineItem.maxPitch);
}

TEST(TochanMatch, FullThrottleOverheatsAfterAbout28SecondsAndHovers) {
  GameFixture game;
  Arena a(game);
  // At input 1 the net pull is playerSpeed - enemySpeed, so equal speeds cancel out and the rig
  // stays clear of both lines while the heat builds.
  a.m->playerSpeed = a.m->enemySpeed;  // a stalemate, so the round does not end
  a.AfterCountdown();
  a.Hold(true);
  // An overAt of -1 means the limit has not been passed yet. The two extremes start far outside
  // the heat range, so the first frame replaces both.
  float overAt = -1.f, lowest = 1e9f, highest = -1e9f;
  bool idledWhenHot = false;
  // Forty seconds cover about 28.6 s of heating and 11 s of hovering. Stepping single frames
  // catches the very frame in which the heat passes 100.
  for (float t = 0; t < 40.f; t += game.frameTime()) {
    game.StepFrames(1);
    lowest = std::min(lowest, a.m->engineHeat);
    highest = std::max(highest, a.m->engineHeat);
    if (overAt < 0 && a.m->engineHeat > 100.f) overAt = t;
    // The comparison is exact, so it needs playerInput to be set to the minimum itself; a value
    // that merely eases towards it would not count.
    if (overAt >= 0 && a.m->playerInput == a.m->minPlayerInput) idledWhenHot = true;
  }
  // 100 / 3.5 = 28.6 s, plus the button's rise and the one-frame lag.
  EXPECT_NEAR(overAt, 28.6f, 0.35f);
  EXPECT_TRUE(idledWhenHot);
  EXPECT_GE(lowest, 0.f);
  // The heat can pass the limit by one frame's gain at most. At 60 frames a second that is 3.5 /
  // 60, about 0.058, so the peak would be near 100.06; the last term allows for float rounding.
  EXPECT_LE(highest, 100.f + 3.5f * game.frameTime() + 1e-3f);  // hovers just above the limit
  EXPECT_LE(highest, 120.f);
  EXPECT_FLOAT_EQ(a.m->engineHeatSlider->value(), a.m->engineHeat);
}

TEST(TochanMatch, HeatStaysWithinItsRange) {
  GameFixture game;
  Arena a(game);
  a.AfterCountdown();
  // Heat and input are set by hand just inside the upper bound, which saves stepping through half
  // a minute of heating.
  a.m->engineHeat = 119.9f;
  a.m->playerInput = 1.f;
  game.StepFrames(1);  // hot: input back to idle, heat falls
  EXPECT_FLOAT_EQ(a.m->playerInput, a.m->minPlayerInput);
  EXPECT_LE(a.m->engineHeat, 120.f);
  // This starts a hair above zero with the input at idle, so cooling that ran past the lower bound
  // would show within the three frames.
  a.m->engineHeat = 0.01f;
  game.StepFrames(3);
  EXPECT_GE(a.m->engineHeat, 0.f);
}

// One match: the rounds to play and everything expected at its end. A match is over when one side
// has two rounds, so the string holds two or three letters.
struct RoundCase {
  const char* name;
  int difficulty;
  std::string rounds;  // 'w' player wins the round, 'l' loses
  // Text of the round panel shown just before the deciding round. For "wlw" that is round two, a
  // loss, so "YOU LOSE" although the match is won.
  const char* lastRoundPanel;
  const char* result;
  int reward;
  const char* playedKey;
  const char* trophiesKey;
  int trophies;
};

// gtest finds this by argument lookup, so it must stay in the namespace of RoundCase. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class TochanRounds : public testing::TestWithParam<RoundCase> {};

TEST_P(TochanRounds, SequencePaysAndCounts) {
  const RoundCase& c = GetParam();
  GameFixture game;
  // The ads manager is built here because the test counts ad requests in the log; the other arenas
  // mostly go without one.
  Arena a(game, {.difficulty = c.difficulty}, true);
  ASSERT_NE(game::AdsManager::Instance(), nullptr);
  EXPECT_FALSE(game::AdsManager::Instance()->isShowTimedAd);  // the arena stopped the timed ones
  // Lines logged while the arena loaded are dropped, so the count at the end covers the rounds
  // alone.
  game.log().Clear();
  for (size_t i = 0; i < c.rounds.size(); ++i) {
    a.AfterCountdown();
    if (c.rounds[i] == 'w')
      a.ui->PlayerWin();
    else
      a.ui->PlayerLose();
    // No frame is stepped in between: the call that ends the round must close it at once.
    EXPECT_TRUE(a.m->isGameOver);
    // Every round but the last shows the round panel and needs NextRound to go on. The last one
    // goes straight to the match panel.
    if (i + 1 < c.rounds.size()) {
      ASSERT_TRUE(a.ui->roundWinPanel->activeSelf()) << "round " << i + 1;
      EXPECT_EQ(a.ui->roundWinText->text, c.rounds[i] == 'w' ? "YOU WIN" : "YOU LOSE");
      // Picks the round before the last: index 1 of three rounds, index 0 of two.
      if (i + 2 == c.rounds.size()) {
        EXPECT_EQ(a.ui->roundWinText->text, c.lastRoundPanel);
      }
      a.ui->NextRound();
      EXPECT_FALSE(a.ui->roundWinPanel->activeSelf());
      EXPECT_FLOAT_EQ(a.RigZ(), 0.f);
    }
  }
  EXPECT_FALSE(a.ui->roundWinPanel->activeSelf());
  EXPECT_TRUE(a.ui->levelWinPanel->activeSelf());
  EXPECT_EQ(a.ui->levelWinLoseText->text, c.result);
  EXPECT_EQ(a.ui->levelRewardText->text, "REWARD: " + std::to_string(c.reward));
  EXPECT_EQ(a.ui->levelTrophiesText->text, "TROPHIES EARNED: " + std::to_string(c.trophies));
  // With nothing stored the purse counts as 100000, so a won match leaves 104000 and a lost one
  // 102000. The same fallback is passed here, which is why the payout must really have been
  // written.
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", 100000), 100000 + c.reward);
  // The played counter goes up once for a match, won or lost, and not once for a round.
  EXPECT_EQ(PrefsStore::GetInt(c.playedKey, 0), 1);
  EXPECT_EQ(PrefsStore::GetInt(c.trophiesKey, 0), c.trophies);
  // Only this difficulty's counters moved.
  for (const char* key : {"TOCHAN_ALL_TIME_PLAYED", "TOCHAN_ALL_TIME_PLAYED_MEDIUM", "TOCHAN_ALL_TIME_PLAYED_HARD",
                          "TOCHAN_TOTAL_TROPHIES", "TOCHAN_TOTAL_TROPHIES_MEDIUM", "TOCHAN_TOTAL_TROPHIES_HARD"})
    if (std::string(key) != c.playedKey && std::string(key) != c.trophiesKey) {
      // Checks that the key is absent, not that it reads 0, so even a needless write of 0 to
      // another difficulty's counter fails.
      EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
    }
  // An interstitial at every round end, the first one included.
  int asked = 0;
  // Either line counts as a request. Whether an ad happens to be loaded must not change the
  // result.
  for (const auto& line : game.log().lines())
    if (line.text == "Showing interstitial ad." || line.text == "Interstitial ad is not ready yet.") ++asked;
  EXPECT_EQ(asked, static_cast<int>(c.rounds.size()));
}

// The cases cover wins and losses over two and three rounds, each difficulty's keys, and
// difficulty 3, which falls back to the plain keys. The lambda turns the case name into the test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Matches, TochanRounds,
    testing::Values(RoundCase{"WonLostWon", 0, "wlw", "YOU LOSE", "YOU WIN THE TOURNAMENT", 4000,
                              "TOCHAN_ALL_TIME_PLAYED", "TOCHAN_TOTAL_TROPHIES", 1},
                    RoundCase{"LostLost", 0, "ll", "YOU LOSE", "YOU LOST THE TOURNAMENT", 2000,
                              "TOCHAN_ALL_TIME_PLAYED", "TOCHAN_TOTAL_TROPHIES", 0},
                    RoundCase{"MediumWonWon", 1, "ww", "YOU WIN", "YOU WIN THE TOURNAMENT", 4000,
                              "TOCHAN_ALL_TIME_PLAYED_MEDIUM", "TOCHAN_TOTAL_TROPHIES_MEDIUM", 1},
                    RoundCase{"HardLostWonLost", 2, "lwl", "YOU WIN", "YOU LOST THE TOURNAMENT", 2000,
                              "TOCHAN_ALL_TIME_PLAYED_HARD", "TOCHAN_TOTAL_TROPHIES_HARD", 0},
                    RoundCase{"DifficultyThreeUsesTheUnsuffixedKeys", 3, "ww", "YOU WIN", "YOU WIN THE TOURNAMENT",
                              4000, "TOCHAN_ALL_TIME_PLAYED", "TOCHAN_TOTAL_TROPHIES", 1}),
    [](const testing::TestParamInfo<RoundCase>& param) { return std::string(param.param.name); });

TEST(TochanMatch, ResultColoursAndScoreLabels) {
  for (const char side : {'w', 'l'}) {
    // Each side gets a new fixture, so the round won in the first pass cannot count in the second.
    GameFixture game;
    Arena a(game);
    a.AfterCountdown();
    side == 'w' ? a.ui->PlayerWin() : a.ui->PlayerLose();
    // Not counted on the labels while the round panel shows.
    EXPECT_EQ((side == 'w' ? a.ui->playerWinCountText : a.ui->enemyWinCountText)->text, "0");
    a.ui->NextRound();
    // The label catches up in NextRound, not at the moment the round is won.
    EXPECT_EQ((side == 'w' ? a.ui->playerWinCountText : a.ui->enemyWinCountText)->text, "1");
    a.AfterCountdown();
    side == 'w' ? a.ui->PlayerWin() : a.ui->PlayerLose();
    // A second round for the same side makes it 2-0 and ends the match. The result is green for a
    // win and red for a loss.
    EXPECT_EQ(a.ui->levelWinLoseText->color, side == 'w' ? eng::vec4(0, 1, 0, 1) : eng::vec4(1, 0, 0, 1));
  }
}

TEST(TochanMatch, CameraPresetsCycle) {
  GameFixture game;
  Arena a(game);
  ASSERT_EQ(a.ui->cameraModes.size(), 3u);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    a.ui->ChangeCamera();
    // The index is read straight after the call with no frame in between, so the camera must jump
    // to its preset and not glide there.
    seen.push_back(a.ui->cameraIndex);
    const auto& preset = a.ui->cameraModes[a.ui->cameraIndex];
    EXPECT_NEAR(glm::distance(a.ui->cameraRoot->localPosition(), preset.pos), 0.f, 1e-4f);
  }
  // Counting starts at preset 0 and moves on before it applies: 1, 2, then back to 0. The fourth
  // call shows that the cycle goes on after the wrap.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// A tractor crossing its line enters it with each of its colliders, and a
// line can be entered again in the step the round ends: one round, scored once.
TEST(TochanMatch, FinishLineScoresARoundOnce) {
  GameFixture game;
  Arena a(game);
  a.AfterCountdown();
  game.log().Clear();
  eng::vec3 p = a.m->transform()->position();
  p.z = 9.5f;  // well past the player's line: both of its body boxes are inside
  a.m->transform()->SetPosition(p);
  // The rig is placed inside the line, not driven there; these frames let physics report the
  // overlaps.
  game.StepFrames(3);
  EXPECT_EQ(a.ui->playerWinCount, 1);
  EXPECT_EQ(a.ui->enemyWinCount, 0);
  EXPECT_TRUE(a.ui->roundWinPanel->activeSelf());
  // Both lines in the same step (the rig thrown across): still one round.
  a.ui->NextRound();
  a.AfterCountdown();
  auto* line = game.FindObject("EnemyFinishLine")->GetComponent<eng::Collider>();
  auto* enemyBody = a.m->enemyController->gameObject()->GetComponentInChildren<eng::BoxCollider>();
  auto* playerBody = a.m->playerController->gameObject()->GetComponentInChildren<eng::BoxCollider>();
  ASSERT_NE(enemyBody, nullptr);
  // The trigger is called by hand to fix the order enemy, player, enemy with no step between. The
  // first call scores the round and the other two must change nothing.
  line->gameObject()->GetComponent<game::TochanTrigger>()->OnTriggerEnter(enemyBody);
  line->gameObject()->GetComponent<game::TochanTrigger>()->OnTriggerEnter(playerBody);
  line->gameObject()->GetComponent<game::TochanTrigger>()->OnTriggerEnter(enemyBody);
  EXPECT_EQ(a.ui->enemyWinCount, 1);
  EXPECT_EQ(a.ui->playerWinCount, 1);
  // The score is now 1-1, so there is no match result and the played counter has not moved.
  EXPECT_FALSE(a.ui->levelWinPanel->activeSelf());
  EXPECT_EQ(PrefsStore::GetInt("TOCHAN_ALL_TIME_PLAYED", 0), 0);
}

TEST(TochanMatch, FinishLineIgnoresWhatIsNoTractor) {
  GameFixture game;
  Arena a(game);
  a.AfterCountdown();
  auto* stray = eng::GameObject::Create("Bale");
  // The box carries the opponent's tag but belongs to no tractor, which shows that the tag alone
  // does not score.
  stray->SetTag("Enemy");
  auto* box = stray->AddComponent<eng::BoxCollider>();
  game.FindObject("PlayerFinishLine")->GetComponent<game::TochanTrigger>()->OnTriggerEnter(box);
  EXPECT_EQ(a.ui->enemyWinCount + a.ui->playerWinCount, 0);
  EXPECT_FALSE(a.m->isGameOver);
}

TEST(TochanMatch, RunStateChoosesOpponentLightAndHook) {
  GameFixture game;
  Arena a(game, {.vehicle = 1, .enemy = 3, .difficulty = 2, .hook = 1, .timeOfDay = 2});
  // The opponent choice counts from one: 3 gives list index 2, just as 1 gives tractor 0 in the
  // factory tyre test below.
  EXPECT_EQ(a.m->enemyVehicleIndex, 2);
  EXPECT_TRUE(a.m->enemyController->gameObject()->CompareTag("Enemy"));
  EXPECT_TRUE(a.m->playerController->gameObject()->CompareTag("Player"));
  // A difficulty holds a speed range, x to y, so only the bounds are checked and not one exact
  // speed.
  EXPECT_GE(a.m->enemySpeed, a.m->difficulties[2].x);
  EXPECT_LE(a.m->enemySpeed, a.m->difficulties[2].y);
  EXPECT_FALSE(a.m->chains[0]->activeSelf());
  EXPECT_TRUE(a.m->chains[1]->activeSelf());
  EXPECT_EQ(a.m->directionalLight->color, a.m->weathers[2].directionLightColor);
  EXPECT_EQ(a.m->skyMat->GetColor("_Tint"), a.m->weathers[2].skyColor);
}

TEST(TochanMatch, OutOfRangeChoicesFallBackWithALogLine) {
  GameFixture game;
  Arena a(game, {.vehicle = 0, .enemy = 99, .difficulty = 7, .hook = 9, .timeOfDay = -1});
  // For the opponent any valid list index will do as a fallback. Difficulty, hook and time of day
  // must each fall back to entry 0.
  EXPECT_GE(a.m->enemyVehicleIndex, 0);
  EXPECT_LT(a.m->enemyVehicleIndex, static_cast<int>(a.m->vehicleList->vehicleTemplates.size()));
  EXPECT_NE(a.m->enemyController, nullptr);
  EXPECT_GE(a.m->enemySpeed, a.m->difficulties[0].x);
  EXPECT_LE(a.m->enemySpeed, a.m->difficulties[0].y);
  EXPECT_TRUE(a.m->chains[0]->activeSelf());
  EXPECT_EQ(a.m->directionalLight->color, a.m->weathers[0].directionLightColor);
  for (const char* what : {"opponent 99", "difficulty 7", "hook 9", "time of day -1"})
    EXPECT_TRUE(game.log().ContainsText(what)) << what;
}

// The opponent is the same model as a player's copy with big tyres stored:
// its factory tyres must still sit on the ground, not float at the stored lift.
TEST(TochanMatch, OpponentFactoryTyresSitOnTheGround) {
  GameFixture game;
  // Tractor 0's name, read from a first arena.
  std::string name;
  {
    // Opponent choice 1 is tractor 0. The name is copied out because the probe's pointers are of
    // no use once the second arena loads.
    Arena probe(game, {.enemy = 1});
    name = probe.m->enemyController->gameObject()->GetComponent<game::VehicleProfile>()->vehicleName;
  }
  // These keys belong to the model's name, which the player's tractor and the opponent share in
  // the arena below. That is how a stored size could reach the wrong one.
  PrefsStore::SetFloat(name + "_WheelScaleFront", 0.9f);
  PrefsStore::SetFloat(name + "_WheelScaleRear", 1.0f);
  Arena a(game, {.vehicle = 0, .enemy = 1});
  game.StepFrames(6);  // the preparation's two physics steps and a seated frame
  auto* car = a.m->enemyController.get();
  for (eng::VehicleWheel* w : car->AllWheels()) {
    const bool front = w == car->FrontLeftWheelCollider.get() || w == car->FrontRightWheelCollider.get();
    // The factory tyres are the templates' own size: radius 0.3867 front, 0.6329 rear.
    const float radius = front ? 0.3867f : 0.6329f;
    // A wheel resting on ground at height 0 has its centre one radius up, so a front wheel belongs
    // at 0.3867. A lift kept from the stored size would push it past the 3 cm tolerance.
    EXPECT_NEAR(w->wheelModel->position().y, radius, 0.03f) << (front ? "front" : "rear");
  }
}

}  // namespace

namespace {

TEST(TochanMatch, AResultThatCannotBeSavedChangesNothing) {
  GameFixture game;
  Arena a(game);
  // 5000 differs from the 100000 fallback, so a lost value cannot pass for an unchanged one.
  PrefsStore::SetInt("TOTAL_CURRENCY", 5000);
  a.AfterCountdown();
  a.ui->PlayerWin();
  a.ui->NextRound();
  a.AfterCountdown();
  // Writes fail only around the deciding win. The first round and the arena's own start run with a
  // working store.
  PrefsStore::backend().FailWritesForTesting(true);
  a.ui->PlayerWin();
  PrefsStore::backend().FailWritesForTesting(false);
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", 100000), 5000);
  EXPECT_EQ(PrefsStore::GetInt("TOCHAN_TOTAL_TROPHIES", 0), 0);
  EXPECT_EQ(PrefsStore::GetInt("TOCHAN_ALL_TIME_PLAYED", 0), 0);
  EXPECT_TRUE(game.log().ContainsText("could not be saved"));
  // Reading the store afresh shows that the saved copy kept 5000 too, not just the values in
  // memory.
  game.ReopenPrefs();
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", 100000), 5000);
}

TEST(TochanMatch, BackToTheGarageRestoresTimeAndAds) {
  GameFixture game;
  Arena a(game, {}, true);
  game::AdsManager* ads = game::AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  ads->LoadBannerAd();
  // A stopped clock, a running ad timer and a loaded banner are the three things that leaving the
  // arena has to undo.
  eng::Time::SetTimeScale(0.f);
  ads->adTimer = 42.f;
  a.ui->GoToMainMenu();
  // These are checked before any frame is stepped, so GoToMainMenu must do them itself. Only the
  // scene change is given two frames.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_TRUE(ads->isShowTimedAd);
  EXPECT_FLOAT_EQ(ads->adTimer, 0.f);
  EXPECT_EQ(ads->_bannerView, nullptr);
  game.StepFrames(2);
  EXPECT_EQ(game.runtime().scenes().activeScene()->buildIndex(), game::kMenuScene);
}

}  // namespace

namespace {

TEST(TochanMatch, LayoutSwitchShowsOneThrottleAtATime) {
  GameFixture game;
  Arena a(game);
  // The cases run in order and build on each other: 7 and -1 expect the short button because case
  // 0 has just shown it.
  struct Case {
    int index;
    bool shortShown, longShown;
  };
  // 0 and 1 pick a layout; any other value leaves the shown one.
  for (Case c : {Case{1, false, true}, Case{0, true, false}, Case{7, true, false}, Case{-1, true, false}}) {
    a.m->ChangeControls(c.index);
    EXPECT_EQ(a.m->gradualGasButton->gameObject()->activeSelf(), c.shortShown) << c.index;
    EXPECT_EQ(a.m->gradualGasLongButton->gameObject()->activeSelf(), c.longShown) << c.index;
  }
  EXPECT_FLOAT_EQ(TochanGameManager::GetInput(nullptr), 0.f);
  a.m->OnFrameRateSliderChange(59.9f);
  // The slider value is cut down to a whole number, not rounded: 59.9 gives 59.
  EXPECT_EQ(eng::QualitySettings::targetFrameRate, 59);
  // The frame rate is a static setting that outlives this arena, so it is put back to 60 for later
  // tests.
  a.m->OnFrameRateSliderChange(60.f);
}

TEST(TochanMatch, KeyboardAndGamepadHoldTheShownThrottle) {
  GameFixture game;
  Arena a(game);
  a.AfterCountdown();
  eng::Input::InjectKeyDown(eng::KeyCode::W);
  // An injected key stays down until its key-up. Half a second is enough for the button to rise
  // past 0.9, and later to fall below 0.1.
  game.StepSeconds(0.5f);
  EXPECT_GT(a.m->sliderGasInput, 0.9f);
  EXPECT_TRUE(a.m->gradualGasButton->pressing);
  eng::Input::InjectKeyUp(eng::KeyCode::W);
  game.StepSeconds(0.5f);
  EXPECT_LT(a.m->sliderGasInput, 0.1f);
  // The long pedal layout, held by the trigger.
  a.m->ChangeControls(1);
  eng::Input::InjectGamepadConnected(true);
  eng::Input::InjectGamepadAxis(eng::GamepadAxis::RightTrigger, 1.f);
  game.StepSeconds(0.5f);
  EXPECT_TRUE(a.m->gradualGasLongButton->pressing);
  EXPECT_GT(a.m->sliderGasInput, 0.9f);
  eng::Input::InjectGamepadAxis(eng::GamepadAxis::RightTrigger, 0.f);
  game.StepSeconds(0.5f);
  EXPECT_FALSE(a.m->gradualGasLongButton->pressing);
  // C turns the camera.
  eng::Input::InjectKeyPress(eng::KeyCode::C);
  game.StepFrames(2);
  EXPECT_EQ(a.ui->cameraIndex, 1);
}

TEST(TochanMatch, DriversSitOnBothTractorsAndTheEngineNotesAreNamed) {
  GameFixture game;
  Arena a(game);
  game.StepFrames(3);
  int seated = 0;
  for (auto* driver : game.runtime().FindAll<game::CharacterManager>()) {
    ASSERT_TRUE(driver->followTransform);
    EXPECT_NEAR(glm::distance(driver->transform()->position(), driver->followTransform->position()), 0.f, 1e-3f);
    ++seated;
  }
  // Without this count the loop above would also pass with no drivers at all.
  EXPECT_EQ(seated, 2);
  EXPECT_NE(game.FindObject("Player Engine Sound AudioSource"), nullptr);
  EXPECT_NE(game.FindObject("Enemy Engine Sound AudioSource"), nullptr);
  EXPECT_FLOAT_EQ(a.m->playerEngineSound->volume(), 1.f);
  EXPECT_FLOAT_EQ(a.m->enemyEngineSound->volume(), 0.8f);
  EXPECT_TRUE(a.m->playerEngineSound->isPlaying());
  // The tractors ride the rig: kinematic, their own drive off.
  for (auto* car : {a.m->playerController.get(), a.m->enemyController.get()}) {
    EXPECT_TRUE(car->rigid()->isKinematic());
    EXPECT_FALSE(car->enabled());
  }
}

}  // namespace

namespace {

TEST(TochanMatch, PlayAgainBringsAFreshMatchThroughTheLoadingScene) {
  GameFixture game;
  Arena a(game);
  // PlayAgain must find its way back to the arena even when the run state names no game scene for
  // it.
  GlobalManager::Instance()->gameScenebuildIndex = 0;  // the arena was started on its own
  a.AfterCountdown();
  a.ui->PlayerLose();
  a.ui->NextRound();
  a.AfterCountdown();
  a.ui->PlayerLose();
  ASSERT_TRUE(a.ui->levelWinPanel->activeSelf());
  a.ui->PlayAgain();
  // Clearing drops the first arena's own "started" line, which would otherwise end the wait at
  // once.
  game.log().Clear();
  ASSERT_TRUE(game.StepUntil([&] { return game.log().ContainsText("scene 3 (Tochan) started"); }, 10.f));
  game.StepFrames(1);
  EXPECT_TRUE(game.log().ContainsText("scene 1 (Loading) started"));
  // The old pointer belonged to the arena that was unloaded, so the new manager is fetched again.
  TochanModeUI* fresh = TochanModeUI::Instance();
  EXPECT_EQ(fresh->playerWinCount + fresh->enemyWinCount, 0);
  EXPECT_FALSE(fresh->levelWinPanel->activeSelf());
}

}  // namespace
