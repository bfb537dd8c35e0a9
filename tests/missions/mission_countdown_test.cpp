// The countdown on its own: a LevelItem and a HUD label in an empty scene,
// stepped with long frames so every value it passes is seen.

#include <gtest/gtest.h>

#include <vector>

#include "missions/hud_manager.h"
#include "missions/level_item.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;

// The HUD is built and started first. The mission is then made on an inactive object, which keeps
// it asleep until Start has filled in its timer.
struct Countdown {
  GameFixture f{{.gameScenes = false, .frameTime = 0.5f}};
  game::HudManager* hud = nullptr;
  game::LevelItem* item = nullptr;

  explicit Countdown(std::vector<eng::vec3> route = {{0, 0, 0}}) {
    f.runtime().time().maximumDeltaTime = 1.f;  // let the half-second frames through whole
    auto* ui = eng::GameObject::Create("Hud");
    hud = ui->AddComponent<game::HudManager>();
    auto* label = eng::GameObject::Create("TimeLeft", ui->transform());
    hud->timeLeftText = label->AddComponent<eng::ui::Text>();
    auto* screen = eng::GameObject::Create("EndScreen", ui->transform());
    eng::GameObject::Create("Content", screen->transform());
    screen->SetActive(false);
    hud->endScreen = screen;
    // One frame lets the HUD start before a mission exists that reports to it.
    f.StepFrames(1);
    auto* go = eng::GameObject::Create("Mission");
    // Must come before AddComponent: on an active object the LevelItem could wake with no route
    // and no marker template.
    go->SetActive(false);
    item = go->AddComponent<game::LevelItem>();
    item->markerPoints = std::move(route);
    // A bare object stands in for the shipped marker, so the test needs no game content.
    item->lvlCompleteMarkerTemplate = std::make_shared<eng::FunctionTemplate>(
        "Marker", [](eng::Transform* parent) { return eng::GameObject::Create("Marker", parent); });
  }
  // Sets the timer first and activates last, because activation is what sets the mission going.
  void Start(bool timed, int total) {
    item->hasTimer = timed;
    item->TotalTime = total;
    item->gameObject()->SetActive(true);
  }
};

TEST(MissionCountdown, ThirtySecondsInHalfSecondFrames) {
  Countdown c;
  c.Start(true, 30);
  std::vector<int> shown;
  // 70 frames are 35 s, five more than the timer, so a countdown that never ends fails the test
  // instead of looping forever.
  for (int frame = 0; frame < 70 && !c.hud->missionEnded(); ++frame) {
    c.f.StepFrames(1);
    // The frame on which the mission ends is left out, so only values shown during play are
    // compared.
    if (!c.hud->missionEnded()) shown.push_back(c.hud->tempRemainingTime);
  }
  // 29, 29, 28, 28, ..., 0, 0: the label's value each frame.
  std::vector<int> expected;
  // The label drops the fraction: 29.5 and 29.0 both show 29, and the last pair, 0.5 and 0.0, both
  // show 0. That makes 60 values for 30 s.
  for (int v = 29; v >= 0; --v) expected.insert(expected.end(), {v, v});
  // The length is checked before the resize, which would fill a list that is too short with zeros
  // and could hide missing values at the end.
  ASSERT_GE(shown.size(), expected.size());
  shown.resize(expected.size());
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(c.hud->missionEnded()) << "game over on the step after the timer reached 0";
  EXPECT_TRUE(c.hud->endScreen->activeSelf());
}

TEST(MissionCountdown, NoTimerHidesTheLabelAndNeverEnds) {
  Countdown c;
  c.Start(false, 30);
  c.f.StepFrames(2);
  EXPECT_FALSE(c.hud->timeLeftText->gameObject()->activeSelf());
  // 200 frames are 100 s, well past the 30 given as the total, which has no effect while hasTimer
  // is false.
  c.f.StepFrames(200);
  EXPECT_FALSE(c.hud->missionEnded());
}

TEST(MissionCountdown, ASingleRoutePointIsTheDestination) {
  Countdown c({{5, 10, 7}});
  auto* ground = eng::GameObject::Create("Ground");
  // The box is centred at 1 and is 2 high, so its top is at 2. The route point hangs at 10, and
  // the marker has to come down to the top.
  ground->transform()->SetPosition({5, 1, 7});
  ground->AddComponent<eng::BoxCollider>()->SetSize({4, 2, 4});  // top at 2 m
  c.Start(false, 0);
  c.f.StepFrames(1);
  ASSERT_TRUE(c.item->marker);
  EXPECT_NEAR(glm::distance(c.item->marker->transform()->position(), eng::vec3(5, 2, 7)), 0, 0.02f);

  // Off the ground the ray misses: the marker stands on the point itself.
  EXPECT_NEAR(glm::distance(game::LevelItem::MarkerPosition({50, 3, 50}), eng::vec3(50, 3, 50)), 0, 1e-4);
}

}  // namespace
