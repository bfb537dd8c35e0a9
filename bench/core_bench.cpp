// Engine-core speed: preference writes and reads, world poses of a deep
// hierarchy, the per-frame overhead of idle components, program launch.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"

// POSIX leaves it to the program to declare this; the launch benchmark hands it to the child so
// that it inherits the environment.
extern char** environ;

namespace {

std::string TempFolder() {
  auto p = std::filesystem::temp_directory_path() / ("tractor-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(p);
  return p.string();
}

// Writes straight to the SQLite backend, without PrefsStore in between. The counter gives each
// write a new value, so none repeats what is already stored.
void BM_PrefsCommittedWrite(benchmark::State& state) {
  std::string dir = TempFolder();
  auto store = eng::SqlitePrefsBackend::Open(dir + "/prefs.db");
  int i = 0;
  for (auto _ : state) store->Set("TOTAL_CURRENCY", eng::PrefValue(int32_t(i++)));
  // Closes the database before its folder is removed.
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsCommittedWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrefsRead(benchmark::State& state) {
  std::string dir = TempFolder();
  eng::PrefsStore::Use(eng::SqlitePrefsBackend::Open(dir + "/prefs.db"));
  // Fills the store with 200 keys so the read looks up one among many; key 117 is one of them.
  for (int k = 0; k < 200; ++k) eng::PrefsStore::SetInt("Tractor_KEY_" + std::to_string(k), k);
  // Built outside the loop so that making the string is not timed.
  const std::string key = "Tractor_KEY_117";
  for (auto _ : state) benchmark::DoNotOptimize(eng::PrefsStore::GetInt(key, 0));
  // Takes the backend out of the global store before its files are deleted, so later benchmarks do
  // not find it there.
  eng::PrefsStore::Use(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsRead);

// 10,000 objects: 100 roots, each a tree 6 deep (1 + 3 + 6 + 12 + 24 + 54).
void BM_WorldPoseAfterMovingRoots(benchmark::State& state) {
  eng::Runtime runtime;
  std::vector<eng::Transform*> roots, all;
  for (int r = 0; r < 100; ++r) {
    std::vector<eng::Transform*> level{eng::GameObject::Create("root")->transform()};
    roots.push_back(level[0]);
    all.push_back(level[0]);
    // Children per parent at each depth. The levels hold 1, 3, 9, 18 and 36 objects, 67 in all;
    // the last could add 72, but the limit of 100 per root stops it at 33. Over 100 roots that
    // makes 10,000.
    const int fan[] = {3, 3, 2, 2, 2};
    for (int d = 0; d < 5; ++d) {
      std::vector<eng::Transform*> next;
      for (eng::Transform* p : level)
        for (int c = 0; c < fan[d] && all.size() < size_t(100 * (r + 1)); ++c) {
          auto* t = eng::GameObject::Create("n", p)->transform();
          // A real offset and rotation at every level keep the world poses from collapsing into
          // trivial ones.
          t->SetLocalPosition({0.1f, 0.2f, 0.3f});
          t->SetLocalEulerAngles({5, 10, 15});
          next.push_back(t);
          all.push_back(t);
        }
      level = next;
    }
  }
  float x = 0;
  for (auto _ : state) {
    // The roots get a new position each pass, so poses computed in the pass before are out of date
    // for the whole tree.
    x += 0.01f;
    for (eng::Transform* r : roots) r->SetPosition({x, 0, 0});
    // Objects were appended level by level, so each parent is read before its children.
    for (eng::Transform* t : all) benchmark::DoNotOptimize(t->position());
  }
  state.counters["objects"] = double(all.size());
}
BENCHMARK(BM_WorldPoseAfterMovingRoots)->Unit(benchmark::kMillisecond);

// The empty Update leaves only the cost of the engine reaching and calling it.
class Idle : public eng::Component {
 public:
  void Update() override {}
};

void BM_FrameOfIdleComponents(benchmark::State& state) {
  eng::Runtime runtime;
  for (int i = 0; i < 5000; ++i) eng::GameObject::Create("idle")->AddComponent<Idle>();
  // The first frame after creation runs untimed, so the loop measures settled frames.
  runtime.Frame(1.f / 60.f);
  for (auto _ : state) runtime.Frame(1.f / 60.f);
}
BENCHMARK(BM_FrameOfIdleComponents)->Unit(benchmark::kMicrosecond);

void BM_LaunchHeadlessOneFrame(benchmark::State& state) {
  std::string dir = TempFolder();
  std::vector<std::string> args = {TRACTOR_BINARY, "--headless", "--frames", "1", "--data-dir", dir};
  std::vector<char*> argv;
  // These pointers refer to the strings inside `args`, which must stay alive and unchanged until
  // the last spawn.
  for (auto& a : args) argv.push_back(a.data());
  // posix_spawn finds the end of the argument list by this null.
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's stderr to /dev/null, so its log does not mix with the results; stdout
    // stays inherited.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status;
    // Waiting inside the timed loop makes one iteration cover the child's whole life, from spawn
    // to exit, and leaves no zombie behind.
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  std::filesystem::remove_all(dir);
}
// Wall time is used because the parent mostly sleeps in waitpid, and its own CPU time would miss
// the child's work.
BENCHMARK(BM_LaunchHeadlessOneFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
