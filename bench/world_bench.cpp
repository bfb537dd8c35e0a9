// Driving-world figures (run under Xvfb for the real renderer:
// xvfb-run -a -s "-screen 0 1280x720x24" build/bench/world_bench [frames]):
//   start    from the weather choice (the loading scene's load call) to the
//            first free-roam frame, and how the loading bar moved meanwhile
//            (the longest frame of the load: the world is built in steps)
//   frame    frame time while driving free roam down the highway at the
//            default settings (shadows on), median and 95th percentile, the
//            main thread's CPU per frame, draw calls and triangles
//   physics  one 0.02 s Bullet step with the tractor, the trolley, a cargo
//            box and every static collider of the world, and the whole
//            headless frame that holds it
//   memory   resident set size while driving
// Run it with LP_NUM_THREADS=4 too: llvmpipe's thread count moves the frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "gameflow/global_manager.h"
#include "gameflow/loading_manager.h"
#include "missions/level_manager.h"
#include "platform/app/app.h"
#include "platform/app/app_options.h"
#include "platform/app/host.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_system.h"
#include "platform/ui/slider.h"
#include "platform/vehiclephysics/trailer.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_input.h"
#include "scenes/game_scenes.h"
#include "scenes/mission_runner_setup.h"
#include "scenes/scene_ids.h"

namespace {

using Clock = std::chrono::steady_clock;
// Wall time from a to b in milliseconds, fractions kept; negative if b is the earlier point.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Nearest-rank percentile with no interpolation, and 0 for an empty set. The vector is taken by
// value, so sorting leaves the caller's samples in order. With three samples p = 0.5 gives index
// 1, the middle one, and p = 0 the smallest; p = 1 gives index 3, which the clamp brings back to
// 2, the largest.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

// Reads the kernel's own figure for this process. The text after the six characters of "VmRSS:" is
// padding, a number and its unit; atof skips the first and stops at the last. The figure is in kB,
// hence the division by 1024. Gives 0 where the file or the line is absent.
double ResidentMb() {
  std::ifstream f("/proc/self/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// One running game: the runtime and the host that drives it. A failed host leaves `host` null and
// no scenes registered, so test it before calling Frame, which uses it unconditionally.
struct Game {
  std::unique_ptr<eng::Runtime> runtime;
  std::unique_ptr<eng::Host> host;
  explicit Game(bool headless) {
    runtime = std::make_unique<eng::Runtime>();
    eng::AppOptions options;
    // Without this a frame-rate cap would be measured instead of the work in a frame.
    options.uncapped = true;
    options.headless = headless;
    host = eng::InstallEngineSystems(*runtime, options);
    if (host) {
      game::RegisterGameScenes(*runtime);
      game::CreateRunObjects();
    }
  }
  ~Game() {
    // Members would be destroyed in reverse order, host first. The explicit resets take the
    // runtime down while the host still exists.
    runtime.reset();
    host.reset();
  }
  void Frame(float dt = 1.f / 60.f) {
    host->PumpEvents();
    runtime->Frame(dt);
    host->EndFrame();
  }
  game::LevelManager* level() const { return runtime->FindFirst<game::LevelManager>(); }
  // Build index of the active scene, or -1 while there is none, so it can be compared with a scene
  // id at any moment of a load.
  int activeScene() const {
    auto* s = runtime->scenes().activeScene();
    return s ? s->buildIndex() : -1;
  }
  // Sends a fresh set of inputs with just the gas filled in, and does nothing while no tractor
  // exists. The bench calls it before every driven frame.
  void Throttle(float gas) {
    if (auto* l = level(); l && l->tractor) {
      eng::VehicleInputs in;
      in.gasInput = gas;
      eng::ApplyVehicleInputs(*l->tractor, in);
    }
  }
};

// Sets the choices the menus would otherwise have made. It writes through the GlobalManager
// instance, so both callers build their Game first.
void FreeRoamRunState() {
  auto* run = game::GlobalManager::Instance();
  run->gameplayMode = 0;
  run->gameScenebuildIndex = game::kDrivingScene;
  run->vehicleIndex = 0;
  run->weatherIndex = 0;
}

// Times three loads from the garage, then stays in the world the last one left and drives on
// through it for the frame figures and the cost of each part.
void StartAndFrames(int frames) {
  Game g(false);
  if (!g.host) {
    std::fprintf(stderr, "no window: run under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
    std::exit(1);
  }
  FreeRoamRunState();
  g.runtime->scenes().LoadSceneImmediate(game::kMenuScene);
  for (int i = 0; i < 5; ++i) g.Frame();

  std::vector<double> starts, longest;
  int barSteps = 0;
  for (int round = 0; round < 3; ++round) {
    if (round > 0) {  // back in the garage, as a player would be
      g.runtime->scenes().LoadSceneImmediate(game::kMenuScene);
      for (int i = 0; i < 5; ++i) g.Frame();
    }
    const auto t0 = Clock::now();
    g.runtime->scenes().LoadScene(game::kLoadingScene);
    // -1 lies below a bar's usual range, so the first value read counts as a move too: readings of
    // 0, 0, 0.5, 1 make three steps.
    double worst = 0, lastBar = -1;
    int steps = 0, guard = 0;
    g.Frame();  // the garage's last frame; the loading scene replaces it at its end
    // Being in the driving scene is not enough: the level and its tractor must exist as well. The
    // guard ends the wait after 3000 frames if they never do.
    while ((g.activeScene() != game::kDrivingScene || !g.level() || !g.level()->tractor) && guard++ < 3000) {
      const auto f0 = Clock::now();
      g.Frame();
      worst = std::max(worst, Ms(f0, Clock::now()));
      // Other scenes may have sliders of their own, so a slider counts only while the loading
      // scene is active.
      if (auto* bar = g.runtime->FindFirst<eng::ui::Slider>(); bar && g.activeScene() == game::kLoadingScene)
        if (bar->value() != lastBar) {
          lastBar = bar->value();
          ++steps;
        }
    }
    g.Frame();  // the first drawn frame of free roam
    starts.push_back(Ms(t0, Clock::now()));
    longest.push_back(worst);
    // Overwritten each round: the printed count is that of the last load, while the times cover
    // all three.
    barSteps = steps;
  }
  std::printf("world benchmark at 1280x720, LP_NUM_THREADS=%s\n",
              std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "default");
  std::printf("start, weather choice to the first free-roam frame: median %.0f ms (min %.0f, max %.0f)\n",
              Percentile(starts, 0.5), Percentile(starts, 0), Percentile(starts, 1));
  std::printf("  the loading bar moved %d times; the longest frame of the load took %.0f ms\n", barSteps,
              Percentile(longest, 0.5));

  for (int i = 0; i < 180; ++i) {  // under way: the camera settles behind, the lods are made
    g.Throttle(0.7f);
    g.Frame();
  }
  std::vector<double> frame, main;
  double rss = 0;
  int draws = 0;
  long tris = 0;
  for (int i = 0; i < frames; ++i) {
    g.Throttle(0.7f);
    const auto t0 = Clock::now();
    const double c0 = eng::Clock::ThreadCpuMs();
    g.Frame();
    main.push_back(eng::Clock::ThreadCpuMs() - c0);
    frame.push_back(Ms(t0, Clock::now()));
    // Sampled once every 60 frames, after the frame's times are taken, so reading the file is not
    // measured. The highest sample is kept.
    if (i % 60 == 0) rss = std::max(rss, ResidentMb());
    if (auto* r = eng::RenderSystem::Current()) {
      draws = r->stats().drawCalls;
      tris = r->stats().triangles;
    }
  }
  const double med = Percentile(frame, 0.5);
  // The floor of 0.01 ms keeps the division away from zero.
  std::printf("free-roam frame while driving: median %.2f ms (%.0f fps), 95th percentile %.2f ms\n", med,
              1000.0 / std::max(med, 0.01), Percentile(frame, 0.95));
  std::printf("  main thread CPU per frame: median %.2f ms; %d draw calls, %ld triangles in the last frame\n",
              Percentile(main, 0.5), draws, tris);
  if (auto* l = g.level(); l && l->tractor)
    std::printf("  the tractor drove to %.0f, %.0f at %.0f km/h\n", l->tractor->transform()->position().x,
                l->tractor->transform()->position().z, l->tractor->speed);
  std::printf("resident memory while driving: %.0f MB\n", rss);

  // Where the frame goes: each part of the world hidden in turn, against
  // the whole world measured in alternation (the machine is shared).
  struct Part {
    // `name` is the printed label, `object` the name looked up in the scene; a part that isn't
    // found is left out of the table.
    const char* name;
    const char* object;
  };
  const Part parts[] = {{"trees and bushes", "Plants"},
                        {"buildings and fences", "Props"},
                        {"crop fields", "Fields"},
                        {"terrain", "Terrain"},
                        {"roads", "Roads"},
                        {"water", "Water"},
                        {"minimap camera", "MiniMapCamera"}};
  std::printf("  what each part costs (median frame with it minus without it):\n");
  for (const Part& p : parts) {
    eng::GameObject* go = g.runtime->FindObject(p.object);
    if (!go) continue;
    std::vector<double> with, without;
    for (int round = 0; round < 6; ++round)
      for (bool shown : {true, false}) {
        go->SetActive(shown);
        for (int i = 0; i < 35; ++i) {
          g.Throttle(0.7f);
          const auto t0 = Clock::now();
          g.Frame();
          // The first five frames after each switch are dropped as settling time. Six rounds of 30
          // kept frames give 180 samples a side.
          if (i >= 5) (shown ? with : without).push_back(Ms(t0, Clock::now()));
        }
      }
    // Each round ends with the part hidden. Bring it back, or the next part would be measured
    // against a world lacking this one.
    go->SetActive(true);
    std::printf("    %-22s %6.2f ms\n", p.name, Percentile(with, 0.5) - Percentile(without, 0.5));
  }
}

// Builds the rig in a headless driving scene, lets it get under way, then times the bare step and
// the whole frame in turn.
void Physics() {
  Game g(true);
  FreeRoamRunState();
  // With frames of 0.02 s this holds each one to a single physics step, so a slow frame can't hide
  // several.
  g.runtime->maxPhysicsStepsPerFrame = 1;
  g.runtime->scenes().LoadSceneImmediate(game::kDrivingScene);
  g.Frame(0.02f);
  game::LevelManager* level = g.level();
  if (!level || !level->tractor) {
    std::fprintf(stderr, "world_bench: no tractor in the driving scene\n");
    return;
  }
  eng::VehicleController* car = level->tractor.get();
  eng::Transform* t = car->transform();
  eng::GameObject* trolley = eng::Instantiate(*game::MissionTrolleyTemplate(), t->position(), t->rotation());
  auto* trailer = trolley->GetComponent<eng::Trailer>();
  trailer->Init();
  trailer->AttachTrailer(car);
  {
    // The cargo becomes the scope's root before it gets its components, and the block closes the
    // scope before any frame runs.
    eng::CreationScope scope;
    auto* cargo = eng::GameObject::Create("Cargo");
    scope.SetRoot(cargo);
    // Starts half a metre above the attach point, to come down onto the trolley under gravity.
    cargo->transform()->SetPosition(trailer->cargoAttachPoint->position() + eng::vec3(0, 0.5f, 0));
    cargo->AddComponent<eng::BoxCollider>()->SetSize({1.6f, 0.8f, 2.4f});
    cargo->AddComponent<eng::Rigidbody>()->SetMass(800.f);
  }
  // Counted after the trolley and cargo are made, so theirs are included; disabled ones are not.
  int colliders = 0;
  for (eng::Collider* c : g.runtime->FindAll<eng::Collider>(true)) colliders += c->enabled() ? 1 : 0;
  car->maxspeed = 25.f;
  car->externalController = true;  // the on-screen controls leave the throttle to the bench
  // 200 frames of 0.02 s: four simulated seconds to settle the load and gather speed before
  // timing.
  for (int i = 0; i < 200; ++i) {
    car->gasInput = 0.6f;
    g.Frame(0.02f);
  }
  eng::PhysicsWorld* world = eng::PhysicsSystem::Get()->ActiveWorld();
  std::vector<double> step, frame;
  for (int i = 0; i < 1500; ++i) {
    car->gasInput = 0.6f;
    auto t0 = Clock::now();
    // This step is extra to the one in the frame below, so a pass can advance the world by 0.04 s.
    world->Step(0.02f);
    step.push_back(Ms(t0, Clock::now()));
    t0 = Clock::now();
    g.Frame(0.02f);
    frame.push_back(Ms(t0, Clock::now()));
  }
  std::printf("physics step with tractor, trolley, cargo and %d colliders: median %.3f ms (95th %.3f ms)\n", colliders,
              Percentile(step, 0.5), Percentile(step, 0.95));
  std::printf("  the headless frame holding that step (controller, wheels, every component): median %.3f ms\n",
              Percentile(frame, 0.5));
  // Straight-line distance from the spawn point, not the length of the path driven.
  std::printf("  the rig drove %.0f m from the start at %.0f km/h\n",
              glm::distance(t->position(), game::LevelManager::Instance()->vehicleSpawnPoint->position()), car->speed);
}

}  // namespace

int main(int argc, char** argv) {
  // No argument means 900 frames. Smaller numbers are raised to 60, and so is text that isn't a
  // number, which atoi reads as 0.
  const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 900;
  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  // The random suffix gives each run its own folder, so two runs at once don't share saved data.
  const auto dir = std::filesystem::temp_directory_path() / ("world-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  eng::Paths::SetPersistentDataPath(dir.string());
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  // Preferences live in memory, so the run neither reads nor changes a player's stored settings.
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  // Its Game is local and gone on return, so Physics starts with a new runtime.
  StartAndFrames(frames);
  Physics();
  eng::PrefsStore::Use(nullptr);
  std::filesystem::remove_all(dir);
  return 0;
}
