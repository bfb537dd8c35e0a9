// Handler order and timing of components and routines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "support/game_fixture.h"

using namespace eng;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Steps a small game frame by frame and checks which component handlers and coroutines ran, in
// what order and how often. In the lifecycle tests a Recorder appends entries such as "a:Update"
// to a Journal, and the tests compare counts and positions; a search without a match gives the
// length of the list. In the routine tests a Waiter notes a name and the frame number when a wait
// ends. The Recorder's handlers use their journal pointer unchecked, so it has to be set before
// Awake runs, which the tests ensure by building inactive objects or using a template.
struct Journal {
  std::vector<std::string> events;
  void Add(const std::string& e) { events.push_back(e); }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
  size_t IndexOf(const std::string& e) const {
    return static_cast<size_t>(std::find(events.begin(), events.end(), e) - events.begin());
  }
};

class Recorder : public Component {
 public:
  Journal* journal = nullptr;
  std::string id = "r";
  int configured = 0;  // set by builders before creation runs
  // Stays -1 if Awake never ran; 0 would mean that Awake came before the builder set configured.
  int awakeSawConfigured = -1;
  void Awake() override {
    awakeSawConfigured = configured;
    journal->Add(id + ":Awake");
  }
  void OnEnable() override { journal->Add(id + ":OnEnable"); }
  void Start() override { journal->Add(id + ":Start"); }
  void Update() override { journal->Add(id + ":Update"); }
  void FixedUpdate() override { journal->Add(id + ":FixedUpdate"); }
  void LateUpdate() override { journal->Add(id + ":LateUpdate"); }
  void OnAnimatorIK(int) override { journal->Add(id + ":IK"); }
  void OnDisable() override { journal->Add(id + ":OnDisable"); }
  void OnDestroy() override { journal->Add(id + ":OnDestroy"); }
};

GameFixture MakeGame() { return GameFixture(FixtureOptions{.gameScenes = false, .runObjects = false}); }

// The tests pass an object that is inactive itself or has an inactive parent. That holds Awake
// back until the journal and id below are in place.
Recorder* AddRecorder(Journal& j, const std::string& id, GameObject* go = nullptr) {
  if (!go) go = GameObject::Create(id);
  auto* r = go->AddComponent<Recorder>();
  r->journal = &j;  // set before Awake is not possible here: Awake already ran
  r->id = id;
  return r;
}

}  // namespace

TEST(Lifecycle, CreationRunsBeforeStartAndStartBeforeFirstUpdate) {
  Journal j;  // outlives the game, whose teardown still reports to it
  GameFixture game = MakeGame();
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);  // hold creation until the journal is attached
  AddRecorder(j, "a", go);
  EXPECT_TRUE(j.events.empty()) << "inactive objects are not created";
  go->SetActive(true);
  ASSERT_EQ(j.events, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  game.StepFrames(1);
  // IndexOf finds the first match, so this compares the first Start with the first Update. A Start
  // that never ran would get the length of the list and fail.
  EXPECT_LT(j.IndexOf("a:Start"), j.IndexOf("a:Update"));
  EXPECT_LT(j.IndexOf("a:Update"), j.IndexOf("a:LateUpdate"));
  EXPECT_LT(j.IndexOf("a:LateUpdate"), j.IndexOf("a:IK"));
  EXPECT_EQ(j.Count("a:Start"), 1);
  game.StepFrames(5);
  EXPECT_EQ(j.Count("a:Start"), 1);
  EXPECT_EQ(j.Count("a:Update"), 6);
  EXPECT_EQ(j.Count("a:Awake"), 1);
}

TEST(Lifecycle, PhysicsStepsRunAtFiftyHertzInsideTheFrame) {
  Journal j;  // outlives the game, whose teardown still reports to it
  GameFixture game = MakeGame();
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  AddRecorder(j, "a", go);
  go->SetActive(true);
  game.StepFrames(60);  // one second at 60 Hz
  // A step of 1/50 s is longer than a frame of 1/60 s, so a frame runs one step or none: 50 steps
  // spread over 60 frames.
  EXPECT_EQ(j.Count("a:FixedUpdate"), 50);
  // Within a frame the physics step sits between Update and LateUpdate.
  size_t fixed = j.IndexOf("a:FixedUpdate");
  ASSERT_GT(fixed, 0u);
  // The scans start at the first physics step and move outwards past any run of steps, ending on
  // the events on either side.
  size_t before = fixed, after = fixed;
  while (before > 0 && j.events[before] == "a:FixedUpdate") --before;
  while (after < j.events.size() && j.events[after] == "a:FixedUpdate") ++after;
  EXPECT_EQ(j.events[before], "a:Update");
  EXPECT_EQ(j.events[after], "a:LateUpdate");
}

TEST(Lifecycle, ObjectsRunInCreationOrderWithinAPhase) {
  Journal j;  // outlives the game, whose teardown still reports to it
  GameFixture game = MakeGame();
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  AddRecorder(j, "first", parent);
  GameObject* child = GameObject::Create("c", parent->transform());
  AddRecorder(j, "second", child);
  // Added to the parent after the child got its component, so it has to run last. Handlers grouped
  // by object would give first, third, second.
  AddRecorder(j, "third", parent);
  parent->SetActive(true);
  j.events.clear();
  game.StepFrames(2);
  // The filter includes the colon, which keeps out ":FixedUpdate" and ":LateUpdate" although both
  // end in "Update".
  std::vector<std::string> updates;
  for (auto& e : j.events)
    if (e.ends_with(":Update")) updates.push_back(e);
  EXPECT_EQ(updates, (std::vector<std::string>{"first:Update", "second:Update", "third:Update", "first:Update",
                                               "second:Update", "third:Update"}));
}

TEST(Lifecycle, InstantiateFillsFieldsBeforeCreation) {
  Journal j;  // outlives the game, whose teardown still reports to it
  GameFixture game = MakeGame();
  // The recipe sets journal and configured after AddComponent, which works only because
  // Instantiate holds Awake back until the recipe has built the whole object tree.
  FunctionTemplate recipe("thing", [&](Transform* parent) {
    GameObject* go = GameObject::Create("thing", parent);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &j;
    r->configured = 42;
    GameObject::Create("child", go->transform())->AddComponent<Recorder>()->journal = &j;
    return go;
  });
  GameObject* a = Instantiate(recipe, vec3(1, 2, 3), quat(1, 0, 0, 0));
  GameObject* b = Instantiate(recipe);
  EXPECT_EQ(a->GetComponent<Recorder>()->awakeSawConfigured, 42);
  // Each copy has a recorder on the parent and one on the child, both with the default id "r", so
  // two copies make four.
  EXPECT_EQ(j.Count("r:Awake"), 4);
  EXPECT_NE(a->transform()->GetChild(0), b->transform()->GetChild(0)) << "copies share no objects";
  EXPECT_EQ(a->transform()->position(), vec3(1, 2, 3));
}

TEST(Lifecycle, DeactivationDisablesAndReactivationDoesNotRepeatCreation) {
  Journal j;  // outlives the game, whose teardown still reports to it
  GameFixture game = MakeGame();
  GameObject* root = GameObject::Create("root");
  root->SetActive(false);
  GameObject* child = GameObject::Create("child", root->transform());
  AddRecorder(j, "c", child);
  root->SetActive(true);
  game.StepFrames(1);
  root->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the object's own switch and is untouched by the parent; activeInHierarchy also
  // takes the parents into account.
  EXPECT_TRUE(child->activeSelf());
  int updates = j.Count("c:Update");
  game.StepFrames(3);
  EXPECT_EQ(j.Count("c:Update"), updates) << "no updates while the parent is inactive";
  root->SetActive(true);
  game.StepFrames(1);
  EXPECT_EQ(j.Count("c:Awake"), 1);
  EXPECT_EQ(j.Count("c:Start"), 1);
  // Enabled once by the first activation and again by the second, while Awake and Start stay at
  // one.
  EXPECT_EQ(j.Count("c:OnEnable"), 2);
  EXPECT_EQ(j.Count("c:OnDisable"), 1);
}

TEST(Lifecycle, DestroyTakesEffectAtOnceAndEmptiesRefs) {
  Journal j;  // outlives the game, whose teardown still reports to it
  GameFixture game = MakeGame();
  GameObject* root = GameObject::Create("root");
  root->SetActive(false);
  GameObject* child = GameObject::Create("child", root->transform());
  AddRecorder(j, "root", root);
  AddRecorder(j, "child", child);
  root->SetActive(true);
  game.StepFrames(1);
  // A Ref turns false when its target is destroyed, so it can be tested afterwards, unlike the raw
  // pointers root and child.
  Ref<GameObject> rootRef = root;
  Ref<Recorder> childRecorder = child->GetComponent<Recorder>();
  Ref<Transform> childTransform = child->transform();
  ASSERT_TRUE(rootRef && childRecorder && childTransform);

  // No frame is stepped before the checks below, so a removal put off to the end of the frame
  // would fail them.
  Destroy(root);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRecorder) << "children go with their parent";
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(j.Count("child:OnDisable"), 1);
  EXPECT_EQ(j.Count("child:OnDestroy"), 1);
  EXPECT_EQ(game.runtime().FindFirst<Recorder>(true), nullptr);
  int updates = j.Count("root:Update");
  game.StepFrames(2);
  EXPECT_EQ(j.Count("root:Update"), updates);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  Journal j;  // outlives the game, whose teardown still reports to it
  GameFixture game = MakeGame();
  GameObject* go = GameObject::Create("go");
  go->SetActive(false);
  Recorder* r = AddRecorder(j, "r", go);
  go->SetActive(true);
  Ref<Recorder> ref = r;
  Destroy(r);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_FALSE(go->IsDestroyed());
  game.StepFrames(1);
  // The component went before its first frame, so not even one Update may have been recorded.
  EXPECT_EQ(j.Count("r:Update"), 0);
}

// ---- routines ---------------------------------------------------------

namespace {

// Each Routine method is a coroutine that uses this object after its waits, so it must not resume
// once the component is gone. The marks go with the component too, so tests read them only while
// it lives.
class Waiter : public Component {
 public:
  std::vector<std::pair<std::string, uint64_t>> marks;  // what resumed, at which frame
  void Mark(const std::string& what) { marks.emplace_back(what, Time::frameCount()); }

  Routine Seconds(float s) {
    co_await WaitForSeconds{s};
    Mark("seconds");
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime{s};
    Mark("realtime");
  }
  Routine Frames() {
    Mark("start");
    co_await NextFrame{};
    Mark("next");
    co_await NextFrame{};
    Mark("next2");
  }
  Routine Physics() {
    co_await WaitForFixedUpdate{};
    // The name records when the routine resumed: only a resume inside the physics step gives the
    // mark the test looks for.
    Mark(Runtime::Current().time().inFixedStep ? "physics-in-step" : "physics-outside");
  }
  // Condition's predicate reads this through the captured this pointer, so a test can set it while
  // the routine waits.
  bool flag = false;
  Routine Condition() {
    co_await WaitUntil{[this] { return flag; }};
    Mark("condition");
  }
  Routine Parent() {
    // Awaiting a routine runs it to its end, so "seconds" is marked before "parent".
    co_await Seconds(0.5f);
    Mark("parent");
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      Mark("tick");
    }
  }
};

bool Has(const Waiter& w, const std::string& what) {
  return std::any_of(w.marks.begin(), w.marks.end(), [&](auto& m) { return m.first == what; });
}
// Returns the frame of the first match, or 0 if there is none, which cannot equal the startFrame +
// 1 the test expects.
uint64_t FrameOf(const Waiter& w, const std::string& what) {
  for (auto& m : w.marks)
    if (m.first == what) return m.second;
  return 0;
}

}  // namespace

TEST(Routines, ResumeAfterTheirWaits) {
  GameFixture game = MakeGame();
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Frames());
  EXPECT_TRUE(Has(*w, "start")) << "a routine runs at once up to its first wait";
  uint64_t startFrame = Time::frameCount();
  game.StepFrames(1);
  EXPECT_EQ(FrameOf(*w, "next"), startFrame + 1);
  game.StepFrames(1);
  EXPECT_EQ(FrameOf(*w, "next2"), startFrame + 2);

  w->StartRoutine(w->Seconds(1.f));
  // 59 frames at 60 Hz are about 0.98 s, just short of the wait. Two more make about 1.02 s, which
  // leaves a spare frame for rounding.
  game.StepFrames(59);
  EXPECT_FALSE(Has(*w, "seconds"));
  game.StepFrames(2);
  EXPECT_TRUE(Has(*w, "seconds"));

  w->StartRoutine(w->Physics());
  // Two frames last about 33 ms, longer than one 20 ms physics step, so at least one step falls
  // within them.
  game.StepFrames(2);
  EXPECT_TRUE(Has(*w, "physics-in-step"));

  w->StartRoutine(w->Condition());
  game.StepFrames(3);
  EXPECT_FALSE(Has(*w, "condition"));
  w->flag = true;
  game.StepFrames(1);
  EXPECT_TRUE(Has(*w, "condition"));

  w->StartRoutine(w->Parent());
  game.StepSeconds(0.6f);
  EXPECT_TRUE(Has(*w, "parent")) << "a routine waits for its child routine";
}

TEST(Routines, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
  GameFixture game = MakeGame();
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  // Set before the waits begin, so the scaled wait gains no time in the 2 s that follow, four
  // times its length. After the scale returns to 1, it still needs its full 0.5 s, which the last
  // 0.6 s cover.
  Time::SetTimeScale(0);
  w->StartRoutine(w->Seconds(0.5f));
  w->StartRoutine(w->Realtime(0.5f));
  game.StepSeconds(2.f);
  EXPECT_FALSE(Has(*w, "seconds"));
  EXPECT_TRUE(Has(*w, "realtime"));
  EXPECT_EQ(Time::deltaTime(), 0.f);
  Time::SetTimeScale(1);
  game.StepSeconds(0.6f);
  EXPECT_TRUE(Has(*w, "seconds"));
}

TEST(Routines, StopWithTheirObjectOrByHandle) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, Waiter*, const RoutineHandle&)> stop;
  };
  const Case cases[] = {
      {"destroy object", [](GameObject* go, Waiter*, const RoutineHandle&) { Destroy(go); }},
      {"deactivate object", [](GameObject* go, Waiter*, const RoutineHandle&) { go->SetActive(false); }},
      {"stop by handle", [](GameObject*, Waiter* w, const RoutineHandle& h) { w->StopRoutine(h); }},
      {"stop all", [](GameObject*, Waiter* w, const RoutineHandle&) { w->StopAllRoutines(); }},
  };
  // Each case gets its own game, so the final routine count of zero speaks for that case alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture game = MakeGame();
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Waiter>();
    RoutineHandle h = w->StartRoutine(w->Forever());
    game.StepFrames(2);
    // Taken before the stop, because destroying the object takes the waiter and its marks with it.
    size_t ticks = w->marks.size();
    EXPECT_GE(ticks, 1u);
    c.stop(go, w, h);
    // Checked before any further frame: the handle must report the stop at once.
    EXPECT_FALSE(IsRunning(h));
    if (!go->IsDestroyed()) {
      game.StepFrames(3);
      EXPECT_EQ(w->marks.size(), ticks);
    } else {
      game.StepFrames(3);  // would crash if the routine ran on freed memory
    }
    EXPECT_EQ(game.runtime().routineCount(), 0u);
  }
}

TEST(Routines, DisablingTheComponentKeepsItsRoutinesRunning) {
  GameFixture game = MakeGame();
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  RoutineHandle h = w->StartRoutine(w->Forever());
  w->SetEnabled(false);
  game.StepFrames(3);
  EXPECT_TRUE(IsRunning(h));
  // StartRoutine already ran the routine up to its first wait, so each of the three frames resumes
  // it once. Deactivating the whole object, by contrast, ends the routine.
  EXPECT_EQ(w->marks.size(), 3u);
}
