// The Tochan arena, printed as figures:
//   balance   scripted players (idle, always full, heat-managing) against each
//             difficulty, 20 seeded matches each, in the real arena with the
//             shipped tractors: matches won, rounds won and lost, and the
//             median round length;
//   match     the match's own per-frame work (the pull step and the wheelie
//             poses of TochanGameManager), per frame;
//   frames    with --window (run it under Xvfb): the whole arena frame by
//             frame at 1280 x 720 during a pull, crowd and smoke included,
//             median frame time and frame rate.
//
//   build/bench/tochan_bench                      balance and match
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/tochan_bench --window

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gameflow/global_manager.h"
#include "platform/app/app.h"
#include "platform/app/app_options.h"
#include "platform/app/host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/render/render_settings.h"
#include "platform/vehiclephysics/drive_button.h"
#include "scenes/game_scenes.h"
#include "scenes/scene_ids.h"
#include "tochan/tochan_game_manager.h"
#include "tochan/tochan_mode_ui.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

enum class Player { Idle, Full, HeatManaging };
const char* Name(Player p) {
  switch (p) {
    case Player::Idle:
      return "idle";
    case Player::Full:
      return "always full";
    default:
      return "heat-managing";
  }
}

struct Arena {
  eng::Runtime* runtime = nullptr;
  eng::Host* host = nullptr;
  float dt = 1.f / 60.f;

  void Frame() {
    host->PumpEvents();
    runtime->Frame(dt);
    host->EndFrame();
  }
  game::TochanGameManager* Load(int difficulty, uint64_t seed) {
    eng::Random::Seed(seed);
    game::GlobalManager* run = game::GlobalManager::Instance();
    run->vehicleIndex = 0;
    run->tochanEnemyTractorIndex = 0;  // a random opponent, drawn from the seed
    run->difficultyIndex = difficulty;
    run->timeOfDayIndex = 0;
    run->tochanHookIndex = 0;
    runtime->scenes().LoadSceneImmediate(game::kTochanScene);
    Frame();
    return runtime->FindFirst<game::TochanGameManager>();
  }
};

struct MatchResult {
  bool won = false;
  int roundsWon = 0, roundsLost = 0;
  std::vector<double> roundSeconds;
};

// One match as the scripted player plays it; rounds are continued at once.
MatchResult Play(Arena& a, Player player, int difficulty, uint64_t seed) {
  MatchResult r;
  game::TochanGameManager* m = a.Load(difficulty, seed);
  game::TochanModeUI* ui = game::TochanModeUI::Instance();
  if (!m || !ui) return r;
  bool holding = false;
  double roundTime = 0;
  for (double t = 0; t < 900.0; t += a.dt) {
    if (ui->levelWinPanel && ui->levelWinPanel->activeSelf()) break;
    if (ui->roundWinPanel && ui->roundWinPanel->activeSelf()) {
      r.roundSeconds.push_back(roundTime);
      roundTime = 0;
      ui->NextRound();
    }
    if (!m->isGameOver) roundTime += a.dt;
    switch (player) {
      case Player::Idle:
        holding = false;
        break;
      case Player::Full:
        holding = true;
        break;
      case Player::HeatManaging:
        // Off the throttle near the limit, back on once it has cooled a little.
        if (m->engineHeat >= 95.f) holding = false;
        if (m->engineHeat <= 80.f) holding = true;
        break;
    }
    if (m->gradualGasButton) m->gradualGasButton->SetPressed(holding);
    a.Frame();
  }
  r.roundSeconds.push_back(roundTime);
  r.roundsWon = ui->playerWinCount;
  r.roundsLost = ui->enemyWinCount;
  r.won = ui->playerWinCount >= 2;
  return r;
}

void Balance(Arena& a) {
  std::printf("balance: scripted players against each difficulty, 20 seeded matches each (seeds 1..20)\n");
  std::printf("  %-14s %-7s %12s %14s %18s\n", "player", "level", "matches won", "rounds won:lost", "median round (s)");
  const char* levels[] = {"easy", "medium", "hard"};
  for (Player p : {Player::Idle, Player::Full, Player::HeatManaging}) {
    for (int d = 0; d < 3; ++d) {
      int won = 0, rw = 0, rl = 0;
      std::vector<double> rounds;
      for (uint64_t seed = 1; seed <= 20; ++seed) {
        MatchResult r = Play(a, p, d, seed);
        won += r.won;
        rw += r.roundsWon;
        rl += r.roundsLost;
        rounds.insert(rounds.end(), r.roundSeconds.begin(), r.roundSeconds.end());
      }
      std::printf("  %-14s %-7s %9d/20 %10d:%-5d %14.1f\n", Name(p), levels[d], won, rw, rl, Median(rounds));
      std::fflush(stdout);
    }
  }
}

void MatchWork(Arena& a) {
  game::TochanGameManager* m = a.Load(1, 99);
  for (int i = 0; i < 300 && m->isGameOver; ++i) a.Frame();
  if (m->gradualGasButton) m->gradualGasButton->SetPressed(true);
  for (int i = 0; i < 30; ++i) a.Frame();
  // The pull step and the poses alone, called as the frame calls them; the
  // rig is put back each time so no round ends.
  std::vector<double> per;
  for (int batch = 0; batch < 50; ++batch) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 200; ++i) {
      m->Update();
      m->LateUpdate();
      eng::vec3 p = m->transform()->position();
      p.z = 0;
      m->transform()->SetPosition(p);
    }
    per.push_back(Ms(t0, Clock::now()) / 200.0);
  }
  std::printf("match: pull step and wheelie poses per frame, median %.4f ms (min %.4f) over 50 x 200 frames\n",
              Median(per), *std::min_element(per.begin(), per.end()));
}

void Frames(Arena& a) {
  eng::QualitySettings::targetFrameRate = 0;  // as fast as it goes: the figure is the frame's own cost
  eng::QualitySettings::vSyncCount = 0;
  for (int tod = 0; tod < 3; ++tod) {
    game::GlobalManager::Instance()->timeOfDayIndex = tod;
    eng::Random::Seed(5);
    a.runtime->scenes().LoadSceneImmediate(game::kTochanScene);
    auto* m = a.runtime->FindFirst<game::TochanGameManager>();
    for (int i = 0; i < 260; ++i) a.Frame();  // the countdown
    if (m && m->gradualGasButton) m->gradualGasButton->SetPressed(true);
    for (int i = 0; i < 60; ++i) a.Frame();  // smoke and cheer under way
    std::vector<double> frame;
    for (int i = 0; i < 400; ++i) {
      const auto t0 = Clock::now();
      a.Frame();
      frame.push_back(Ms(t0, Clock::now()));
    }
    const double med = Median(frame);
    std::sort(frame.begin(), frame.end());
    std::printf("frames (%s): median %.2f ms = %.1f fps, 90th percentile %.2f ms, over 400 frames of a pull\n",
                tod == 0   ? "day"
                : tod == 1 ? "evening"
                           : "night",
                med, 1000.0 / med, frame[frame.size() * 9 / 10]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--window")) window = true;

  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("tochan-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  eng::Paths::SetPersistentDataPath(dir.string());
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  eng::Application::SetHeadless(!window);

  auto runtime = std::make_unique<eng::Runtime>();
  eng::AppOptions options;
  options.headless = !window;
  options.width = 1280;
  options.height = 720;
  auto host = eng::InstallEngineSystems(*runtime, options);
  if (!host) {
    std::fprintf(stderr, "no window (run under xvfb-run, or drop --window)\n");
    return 1;
  }
  game::RegisterGameScenes(*runtime);
  game::CreateRunObjects();
  Arena a{runtime.get(), host.get()};
  std::printf("tochan benchmark (%s)\n", window ? "window 1280 x 720" : "headless");
  if (window) {
    Frames(a);
  } else {
    MatchWork(a);
    Balance(a);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
