// Mission speed, printed as figures (run under Xvfb for the real renderer:
// xvfb-run -a -s "-screen 0 1280x720x24" build/bench/mission_bench [--scene N] [--mission N]):
//   start    from the weather choice (the loading scene's load call) to the
//            first frame of the mission: tractor, trolley, cargo and route
//   frame    frame time while towing along the route, median and 95th
//            percentile, with the minimap camera and radar on, then off;
//            the difference is what the minimap costs
// The driving scene (2) is measured when it holds missions, else the
// mission sandbox (95).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "gameflow/global_manager.h"
#include "garage/menu_manager.h"
#include "missions/level_manager.h"
#include "missions/mini_map_controller.h"
#include "platform/app/app.h"
#include "platform/app/app_options.h"
#include "platform/app/host.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/radar_overlay.h"
#include "platform/ui/scroll_rect.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_input.h"
#include "scenes/game_scenes.h"
#include "scenes/mission_sandbox_scene.h"
#include "scenes/scene_ids.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

struct Bench {
  std::unique_ptr<eng::Runtime> runtime;
  std::unique_ptr<eng::Host> host;

  void Frame() {
    host->PumpEvents();
    runtime->Frame(1.f / 60.f);
    host->EndFrame();
  }
  game::LevelManager* runner() const { return runtime->FindFirst<game::LevelManager>(); }
  int activeScene() const {
    auto* s = runtime->scenes().activeScene();
    return s ? s->buildIndex() : -1;
  }
  // Frame times while the tractor pulls along at a steady throttle.
  std::vector<double> Drive(int frames) {
    std::vector<double> out;
    for (int i = 0; i < frames; ++i) {
      if (auto* r = runner(); r && r->tractor) {
        eng::VehicleInputs in;
        in.gasInput = 0.6f;
        eng::ApplyVehicleInputs(*r->tractor, in);
      }
      const auto t0 = Clock::now();
      Frame();
      out.push_back(Ms(t0, Clock::now()));
    }
    return out;
  }
};

void SetMinimap(bool on) {
  for (eng::Camera* cam : eng::Runtime::Current().FindAll<eng::Camera>(true))
    if (cam->targetTexture && cam->gameObject()->name() == "MiniMapCamera") {
      cam->SetEnabled(on);
      if (auto* follow = cam->gameObject()->GetComponent<game::MiniMapController>()) follow->SetEnabled(on);
    }
  if (auto* radar = eng::ui::RadarOverlay::Instance()) radar->gameObject()->SetActive(on);
}

}  // namespace

int main(int argc, char** argv) {
  int scene = -1, mission = 2;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--scene")) scene = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--mission")) mission = std::atoi(argv[i + 1]);
  }
  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("mission-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  eng::Paths::SetPersistentDataPath(dir.string());
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());

  Bench b;
  b.runtime = std::make_unique<eng::Runtime>();
  eng::AppOptions options;
  options.uncapped = true;
  b.host = eng::InstallEngineSystems(*b.runtime, options);
  if (!b.host) {
    std::fprintf(stderr, "no window: run under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
    return 1;
  }
  game::RegisterGameScenes(*b.runtime);
  game::CreateRunObjects();

  // Which scene runs missions: the driving scene once it has them.
  if (scene < 0) {
    b.runtime->scenes().LoadSceneImmediate(game::kDrivingScene);
    b.Frame();
    auto* r = b.runner();
    scene = r && !r->levels.empty() ? game::kDrivingScene : game::kMissionSandboxScene;
  }
  auto* run = game::GlobalManager::Instance();
  run->gameplayMode = 1;
  run->missionToLoadIndex = mission;
  run->gameScenebuildIndex = scene;
  b.runtime->scenes().LoadSceneImmediate(game::kMenuScene);
  for (int i = 0; i < 5; ++i) b.Frame();

  std::printf("mission benchmark: scene %d, mission %d, %dx%d\n", scene, mission, options.width, options.height);

  // ---- the level grid: sixty buttons made, then the screen shown and scrolled ----
  if (auto* menu = b.runtime->FindFirst<game::MenuManager>(true)) {
    const auto g0 = Clock::now();
    menu->LoadLevelsCard();  // a second set, timed on its own
    const double make = Ms(g0, Clock::now());
    menu->ChangeScreen(13);
    std::vector<double> grid;
    auto* scroll = menu->levelCardParent
                       ? menu->levelCardParent->gameObject()->GetComponentInParent<eng::ui::ScrollRect>()
                       : nullptr;
    for (int i = 0; i < 120; ++i) {
      if (scroll) scroll->SetNormalizedPosition({0.f, 0.5f + 0.5f * std::sin(i * 0.05f)});
      const auto t0 = Clock::now();
      b.Frame();
      grid.push_back(Ms(t0, Clock::now()));
    }
    std::printf(
        "level grid: 60 buttons made in %.1f ms; frames while scrolling: median %.2f ms, 95th percentile %.2f ms\n",
        make, Percentile(grid, 0.5), Percentile(grid, 0.95));
    menu->ChangeScreen(0);
  }

  // ---- start: the weather choice loads the loading scene, which loads the mission ----
  std::vector<double> starts;
  for (int round = 0; round < 3; ++round) {
    const auto t0 = Clock::now();
    b.runtime->scenes().LoadScene(game::kLoadingScene);
    int guard = 0;
    while ((b.activeScene() != scene || !b.runner() || !b.runner()->tractor) && guard++ < 2000) b.Frame();
    b.Frame();  // the mission's first drawn frame
    starts.push_back(Ms(t0, Clock::now()));
  }
  std::printf("start, weather choice to the mission's first frame: median %.0f ms (min %.0f, max %.0f)\n",
              Percentile(starts, 0.5), Percentile(starts, 0), Percentile(starts, 1));

  // ---- frames ----
  b.Drive(120);  // settle: the trolley couples, the camera swings in
  std::vector<double> on = b.Drive(400);
  SetMinimap(false);
  std::vector<double> off = b.Drive(400);
  SetMinimap(true);
  std::vector<double> on2 = b.Drive(400);
  on.insert(on.end(), on2.begin(), on2.end());
  const double medOn = Percentile(on, 0.5), medOff = Percentile(off, 0.5);
  std::printf("mission frame with the minimap: median %.2f ms (%.0f fps), 95th percentile %.2f ms\n", medOn,
              1000.0 / std::max(medOn, 0.01), Percentile(on, 0.95));
  std::printf("mission frame without it:       median %.2f ms (%.0f fps), 95th percentile %.2f ms\n", medOff,
              1000.0 / std::max(medOff, 0.01), Percentile(off, 0.95));
  std::printf("the minimap costs %.2f ms of the median frame\n", medOn - medOff);
  if (auto* r = eng::RenderSystem::Current()) {
    const eng::RenderStats& st = r->stats();
    std::printf("last frame: %d draw calls, %ld triangles, %.2f ms main-thread CPU\n", st.drawCalls, st.triangles,
                st.mainCpuMs);
  }

  b.runtime.reset();
  b.host.reset();
  eng::PrefsStore::Use(nullptr);
  std::filesystem::remove_all(dir);
  return 0;
}
