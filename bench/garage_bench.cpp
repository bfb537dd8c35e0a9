// Garage speed, printed as figures:
//   start     menu scene start, from the load call to the first rendered
//             frame, with every tractor spawned and every card picture made
//             (first start, pictures photographed; and a repeat start)
//   next      stepping to the next tractor (the button, and the button plus
//             the frame in which the new tractor starts up)
//   list      opening a list screen, with the card objects counted before
//             and after
//   language  loading each language table, and switching the open garage
//             between English and Hindi (the call and the frame that lays
//             the new texts out)
// Headless by default; `--window` opens a real window (run it under Xvfb:
// xvfb-run -a -s "-screen 0 1280x720x24" build/bench/garage_bench --window).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "garage/menu_manager.h"
#include "localization/localization_manager.h"
#include "platform/app/app.h"
#include "platform/app/host.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/render/render_system.h"
#include "scenes/content/game_content.h"
#include "scenes/menu_scene.h"
#include "vehicle/tractor_fixture.h"
#include "vehicle/vehicle_profile.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

constexpr int kBenchScene = 220;

struct Bench {
  std::unique_ptr<eng::Runtime> runtime;
  std::unique_ptr<eng::Host> host;
  game::GarageContent content;
  std::unique_ptr<game::GameContent> fresh;  // reloaded so its pictures are made again
  bool window = false;

  void Frame() {
    host->PumpEvents();
    runtime->Frame(1.f / 60.f);
    host->EndFrame();
  }

  // Load call to the first rendered frame of the garage.
  double Start() {
    const auto t0 = Clock::now();
    runtime->scenes().LoadSceneImmediate(kBenchScene);
    Frame();  // Start: tractors spawned, pools made, pictures ready, first frame drawn
    return Ms(t0, Clock::now());
  }
  game::MenuManager* menu() const { return runtime->FindFirst<game::MenuManager>(true); }
};

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--window")) window = true;

  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("garage-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  eng::Paths::SetPersistentDataPath(dir.string());
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  eng::Application::SetHeadless(!window);

  Bench b;
  b.window = window;
  b.runtime = std::make_unique<eng::Runtime>();
  eng::AppOptions options;
  options.headless = !window;
  b.host = eng::InstallEngineSystems(*b.runtime, options);
  if (!b.host) {
    std::fprintf(stderr, "no window (run under xvfb-run, or drop --window)\n");
    return 1;
  }

  // The shipped tractors when there are any; else the profile tests' small tractor.
  auto loadContent = [&b] {
    b.fresh = std::make_unique<game::GameContent>();
    b.fresh->Load(eng::Paths::contentPath());
    b.content.vehicleList = b.fresh->vehicleList();
    b.content.driverTemplate = b.fresh->driverTemplate();
  };
  const auto c0 = Clock::now();
  loadContent();
  const double contentMs = Ms(c0, Clock::now());
  const bool shipped = b.content.vehicleList && !b.content.vehicleList->vehicleTemplates.empty();
  tractor_fixture::Content fixture;
  if (!shipped) {
    fixture = tractor_fixture::MakeContent();
    b.content.vehicleList = std::make_shared<game::VehicleListSO>();
    for (int i = 0; i < 6; ++i)
      b.content.vehicleList->vehicleTemplates.push_back(
          tractor_fixture::MakeTractor(fixture, {.vehicleName = "Bench" + std::to_string(i), .isUnlocked = i == 0}));
  }
  b.runtime->scenes().Register(kBenchScene, "GarageBench", [&b](eng::Scene&) -> eng::SceneBuild {
    game::BuildGarage(b.content);
    co_return;
  });

  std::printf("garage benchmark (%s, %s tractors: %zu; content loaded and checked first in %.0f ms)\n",
              window ? "window" : "headless", shipped ? "shipped" : "stand-in C++",
              b.content.vehicleList->vehicleTemplates.size(), contentMs);

  // ---- start ----
  std::vector<double> first, repeat;
  int photographed = 0;
  for (int run = 0; run < 5; ++run) {
    if (shipped && run > 0) loadContent();  // fresh lists: no pictures yet
    first.push_back(b.Start());
    photographed = b.menu()->cardIconsPhotographed;
    for (int k = 0; k < 3; ++k) b.Frame();
    repeat.push_back(b.Start());
    for (int k = 0; k < 3; ++k) b.Frame();
  }
  std::printf("menu start, load call to first rendered frame:\n");
  std::printf("  first start (card pictures made, %d photographed): median %.1f ms (min %.1f, max %.1f)\n",
              photographed, Median(first), *std::min_element(first.begin(), first.end()),
              *std::max_element(first.begin(), first.end()));
  std::printf("  repeat start (pictures kept):                      median %.1f ms (min %.1f)\n", Median(repeat),
              *std::min_element(repeat.begin(), repeat.end()));

  if (auto* r = eng::RenderSystem::Current()) {
    const eng::RenderStats& st = r->stats();
    std::printf("garage frame: %d draw calls (%d for shadows), %d batches, %ld triangles, %.2f ms CPU submit\n",
                st.drawCalls, st.shadowDrawCalls, st.batches, st.triangles, st.cpuSubmitMs);
  }

  // ---- next tractor ----
  std::vector<double> press, pressAndFrame, plainFrame;
  for (int run = 0; run < 3; ++run) {
    b.Start();
    game::MenuManager* m = b.menu();
    for (int k = 0; k < 3; ++k) b.Frame();
    const int n = static_cast<int>(m->vehicleProfile.size());
    for (int i = 0; i + 1 < n; ++i) {
      auto t0 = Clock::now();
      b.Frame();
      plainFrame.push_back(Ms(t0, Clock::now()));
      t0 = Clock::now();
      m->NextVehicleButton();
      const auto t1 = Clock::now();
      b.Frame();  // the newly shown tractor runs its start-up here
      press.push_back(Ms(t0, t1));
      pressAndFrame.push_back(Ms(t0, Clock::now()));
    }
  }
  std::printf(
      "next tractor: button median %.3f ms (max %.3f); button + its frame median %.2f ms against a plain frame of %.2f "
      "ms\n",
      Median(press), *std::max_element(press.begin(), press.end()), Median(pressAndFrame), Median(plainFrame));

  // ---- list screen ----
  {
    b.Start();
    game::MenuManager* m = b.menu();
    for (int k = 0; k < 3; ++k) b.Frame();
    const int before = m->bottomCardViewRoot->childCount();
    std::vector<double> open;
    const int screens[] = {1, 3, 16, 19, 26, 40, 2, 17};
    for (int round = 0; round < 50; ++round)
      for (int s : screens) {
        const auto t0 = Clock::now();
        m->ChangeScreen(s);
        open.push_back(Ms(t0, Clock::now()));
      }
    const int after = m->bottomCardViewRoot->childCount();
    std::printf("open a list screen: median %.4f ms (max %.4f); card objects %d before, %d after\n", Median(open),
                *std::max_element(open.begin(), open.end()), before, after);
  }

  // ---- language ----
  {
    game::LocalizationManager* loc = game::LocalizationManager::CreateForRun();
    std::vector<double> load[game::kLanguageCount];
    size_t entries[game::kLanguageCount] = {};
    for (int round = 0; round < 20; ++round)
      for (int l = 0; l < game::kLanguageCount; ++l) {
        const auto t0 = Clock::now();
        loc->LoadLocalizedText(game::kLanguages[l].fileName, nullptr);
        load[l].push_back(Ms(t0, Clock::now()));
        entries[l] = loc->localizedText.size();
      }
    for (int l = 0; l < game::kLanguageCount; ++l)
      std::printf("language table %s: load median %.2f ms (%zu entries)\n", game::kLanguages[l].fileName,
                  Median(load[l]), entries[l]);
    b.Start();
    for (int k = 0; k < 3; ++k) b.Frame();
    b.menu()->CustomizeButton();
    for (int k = 0; k < 3; ++k) b.Frame();
    std::vector<double> call, callAndFrame;
    for (int round = 0; round < 20; ++round) {
      const auto t0 = Clock::now();
      loc->ApplyLanguage((round + 1) % game::kLanguageCount);
      const auto t1 = Clock::now();
      b.Frame();
      call.push_back(Ms(t0, t1));
      callAndFrame.push_back(Ms(t0, Clock::now()));
    }
    std::printf(
        "switch language with the garage open: call median %.2f ms; call + its frame median %.2f ms (max %.2f)\n",
        Median(call), Median(callAndFrame), *std::max_element(callAndFrame.begin(), callAndFrame.end()));
  }

  b.runtime.reset();
  b.host.reset();
  eng::PrefsStore::Use(nullptr);
  std::filesystem::remove_all(dir);
  return 0;
}
