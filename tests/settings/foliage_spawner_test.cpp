// FoliageSpawner: the square grid it plants, the copies' angles, and
// clearing them all, last child first.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "settings/foliage_spawner.h"
#include "support/game_fixture.h"

namespace {

using game::FoliageSpawner;
using testing_support::GameFixture;

// Plants copies of a small template through FoliageSpawner and checks where they stand, how they
// are turned and in which order they go. The spawner is worked by its flags: a test sets spawn or
// clearAll, lets Update run, and finds the flag reset. Each copy carries a NoteDestroy, which
// writes its name to the list this pointer names; while it is null, nothing is recorded.
std::vector<std::string>* destroyed = nullptr;

class NoteDestroy final : public eng::Component {
 public:
  void OnDestroy() override {
    // Plants are also destroyed when no test is listening, for example as a fixture ends, so null
    // has to be allowed.
    if (destroyed) destroyed->push_back(gameObject()->name());
  }
};

// The three angles differ from one another and from zero, so a copy that lost the template's X or
// Z angle would show it.
std::shared_ptr<eng::Template> Plant() {
  return std::make_shared<eng::FunctionTemplate>("Plant", [](eng::Transform* parent) {
    auto* go = eng::GameObject::Create("Plant", parent);
    go->transform()->SetLocalEulerAngles({-20, 30, 5});
    go->AddComponent<NoteDestroy>();
    return go;
  });
}

TEST(FoliageSpawner, PlantsTheWholeSquareOfTheCountsRootInRowsAndColumns) {
  struct Case {
    int count, side;
  };
  // The side is the square root with its fraction dropped: 10 gives 3 and so 9 plants, and 24
  // gives 4 and 16 plants although its root is close to 5. A count of 0 plants nothing.
  for (Case c : {Case{10, 3}, Case{9, 3}, Case{1, 1}, Case{0, 0}, Case{24, 4}, Case{25, 5}}) {
    SCOPED_TRACE(c.count);
    GameFixture game({.gameScenes = false});
    auto* spawner = eng::GameObject::Create("Spawner")->AddComponent<FoliageSpawner>();
    spawner->plantObject = Plant();
    spawner->offset = {10, 2, -4};
    spawner->distanceBetweenObj = 3;
    spawner->count = c.count;
    spawner->spawn = true;
    game.StepFrames(1);
    EXPECT_FALSE(spawner->spawn) << "the trigger resets itself";
    EXPECT_EQ(spawner->rowSpawnCount, c.side);
    eng::Transform* t = spawner->transform();
    ASSERT_EQ(t->childCount(), c.side * c.side);
    for (int i = 0; i < t->childCount(); ++i) {
      // Children are planted row by row. With side 3, child 5 is row 1, column 2 and stands at (10
      // + 3, 2, -4 + 6) = (13, 2, 2). For count 0 the loop does not run, so there is no division
      // by zero.
      const int row = i / c.side, col = i % c.side;
      eng::Transform* plant = t->GetChild(i);
      EXPECT_EQ(plant->position(), eng::vec3(10 + row * 3.f, 2, -4 + col * 3.f));
      const eng::vec3 e = plant->eulerAngles();
      // Angles may come back a whole turn away: 340 - -20 = 360, whose remainder by 360 is 0, so
      // 340 and -20 count as equal.
      EXPECT_NEAR(std::remainder(e.x - -20.f, 360.f), 0.f, 0.05f) << "the template's own X angle";
      EXPECT_NEAR(std::remainder(e.z - 5.f, 360.f), 0.f, 0.05f) << "and Z angle";
    }
    game.StepFrames(3);
    EXPECT_EQ(t->childCount(), c.side * c.side) << "planted once per trigger";
  }
}

TEST(FoliageSpawner, HeadingsAreRandomBetweenZeroAndHalfATurn) {
  GameFixture game({.gameScenes = false});
  auto* spawner = eng::GameObject::Create("Spawner")->AddComponent<FoliageSpawner>();
  spawner->plantObject = Plant();
  spawner->count = 100;
  spawner->spawn = true;
  game.StepFrames(1);
  // Both start outside the searched range, so the first heading replaces them.
  float lo = 360, hi = -360;
  for (int i = 0; i < spawner->transform()->childCount(); ++i) {
    // The copy's rotation is (x, y, z) = (-20, heading, 5): read the heading back.
    const eng::quat q = spawner->transform()->GetChild(i)->rotation();
    float best = 0, err = 1e9f;
    // Tries headings in half-degree steps and keeps the one whose rotation is nearest to the
    // copy's.
    for (float y = 0; y <= 180.f; y += 0.5f) {
      // A quaternion and its negative are the same rotation, hence the absolute value. The result
      // is 0 for a perfect match and grows with the angle between the two.
      const float d = 1.f - std::abs(glm::dot(q, eng::EulerToQuat({-20, y, 5})));
      if (d < err) err = d, best = y;
    }
    lo = std::min(lo, best);
    hi = std::max(hi, best);
  }
  // If 100 headings are spread evenly over 180 degrees, about 11 fall below 20 and about 11 above
  // 160, so missing either end by chance is very unlikely.
  EXPECT_LT(lo, 20.f);
  EXPECT_GT(hi, 160.f);
}

TEST(FoliageSpawner, ClearAllRemovesEveryChildAtOnceLastFirst) {
  GameFixture game({.gameScenes = false});
  auto* spawner = eng::GameObject::Create("Spawner")->AddComponent<FoliageSpawner>();
  spawner->plantObject = Plant();
  spawner->count = 4;
  spawner->spawn = true;
  game.StepFrames(1);
  ASSERT_EQ(spawner->transform()->childCount(), 4);
  // The copies need different names for the recorded order to mean anything.
  for (int i = 0; i < 4; ++i) spawner->transform()->GetChild(i)->gameObject()->SetName("Plant " + std::to_string(i));
  std::vector<std::string> order;
  destroyed = &order;
  spawner->clearAll = true;
  // Update is called directly so that no frame ends before the checks; children merely queued for
  // removal would still be counted.
  spawner->Update();
  // Must be cleared before order goes out of scope, or a later OnDestroy would write into a dead
  // list.
  destroyed = nullptr;
  EXPECT_FALSE(spawner->clearAll);
  EXPECT_EQ(spawner->transform()->childCount(), 0) << "immediately, not at the end of the frame";
  EXPECT_EQ(order, (std::vector<std::string>{"Plant 3", "Plant 2", "Plant 1", "Plant 0"}));
}

}  // namespace
