// Scene loads replace objects but keep survivors and the run state.

#include <gtest/gtest.h>

#include "gameflow/global_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "support/game_fixture.h"

using namespace eng;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Loads small scenes and looks at which objects exist before and after the swap. StepScenes
// registers scene 10, a coroutine that creates a Marker object and yields five times over, and
// scene 11, which creates one object and finishes. Marker counts Awake calls in a static that
// outlives each fixture, so a test that reads it must set it to zero first. The last two tests use
// the plain fixture, for the GlobalManager accessor and for the game's own scenes.
class Marker : public Component {
 public:
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

// Scene 10 holds one object per build step, five steps.
SceneBuild BuildSteps(Scene&) {
  for (int i = 0; i < 5; ++i) {
    GameObject::Create("step" + std::to_string(i))->AddComponent<Marker>();
    // The yielded progress runs 0.2, 0.4 and so on up to 1.
    co_yield (i + 1) / 5.f;
  }
}
SceneBuild BuildOther(Scene&) {
  GameObject::Create("other");
  // The co_return is what makes this function a coroutine, as it never yields.
  co_return;
}

class StepScenes : public GameFixture {
 public:
  StepScenes() : GameFixture(FixtureOptions{.gameScenes = false, .runObjects = true}) {
    // Numbers 10 and 11 stay clear of 0 to 3, which the game's own scenes use.
    runtime().scenes().Register(10, "Steps", BuildSteps);
    runtime().scenes().Register(11, "Other", BuildOther);
  }
};

}  // namespace

TEST(Scenes, LoadReplacesEverythingButSurvivorsAndTheRunState) {
  StepScenes game;
  game.LoadScene(10);
  ASSERT_NE(game.FindObject("step0"), nullptr);
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, whereas a plain pointer would be left dangling
  // after the load.
  Ref<GameObject> step = game.FindObject("step0");
  game::GlobalManager::Instance()->vehicleIndex = 4;

  game.runtime().scenes().LoadScene(11);
  EXPECT_TRUE(step) << "a synchronous load takes effect at the end of the frame";
  game.StepFrames(1);
  EXPECT_FALSE(step);
  EXPECT_EQ(game.FindObject("step0"), nullptr);
  EXPECT_NE(game.FindObject("other"), nullptr);
  EXPECT_NE(game.FindObject("keeper"), nullptr);
  ASSERT_NE(game::GlobalManager::Instance(), nullptr);
  EXPECT_EQ(game::GlobalManager::Instance()->vehicleIndex, 4);
  EXPECT_EQ(game.runtime().scenes().activeScene()->buildIndex(), 11);
  EXPECT_EQ(game.runtime().FindAll<game::GlobalManager>(true).size(), 1u);
}

TEST(Scenes, AsyncLoadReportsProgressAndSwapsWhenDone) {
  StepScenes game;
  game.LoadScene(11);
  Marker::awakes = 0;
  auto op = game.runtime().scenes().LoadSceneAsync(10);
  std::vector<float> progress;
  while (!op->isDone()) {
    progress.push_back(op->progress());
    EXPECT_NE(game.FindObject("other"), nullptr) << "the old scene runs until the swap";
    EXPECT_EQ(Marker::awakes, 0) << "objects of a scene being built are not created yet";
    game.StepFrames(1);
    // A load that never finishes fails here after 20 frames and does not hang the test.
    ASSERT_LT(progress.size(), 20u);
  }
  EXPECT_EQ(op->progress(), 1.f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GE(progress.size(), 5u) << "one build step per frame";
  // The build's last yield is 1, yet the operation may show no more than 0.9 until the swap is
  // done.
  EXPECT_LE(progress.back(), 0.9f);
  EXPECT_EQ(Marker::awakes, 5);
  EXPECT_EQ(game.FindObject("other"), nullptr);
  EXPECT_NE(game.FindObject("step4"), nullptr);
}

TEST(Scenes, InstanceAccessorFindsTheLiveOneAndNeverCreates) {
  // With runObjects off the fixture makes no manager, so the accessor starts out with nothing to
  // find.
  GameFixture game(FixtureOptions{.gameScenes = false, .runObjects = false});
  EXPECT_EQ(game::GlobalManager::Instance(), nullptr);
  game::GlobalManager* made = game::GlobalManager::CreateForRun();
  EXPECT_EQ(game::GlobalManager::Instance(), made);
  EXPECT_EQ(game::GlobalManager::CreateForRun(), made) << "exactly one per run";
  Destroy(made->gameObject());
  // No frame is stepped after Destroy, so the accessor must stop returning the object at once.
  EXPECT_EQ(game::GlobalManager::Instance(), nullptr);
}

TEST(Scenes, GameScenesAreRegisteredByBuildIndex) {
  GameFixture game;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(game.runtime().scenes().IsRegistered(i));
    game.LoadScene(i);
    EXPECT_EQ(game.runtime().scenes().activeScene()->buildIndex(), i);
    // Running two frames lets each scene update, so errors from that also reach the count after
    // the loop.
    game.StepFrames(2);
  }
  EXPECT_EQ(game.log().Count(LogLevel::Error), 0);
}
