// Ads speed, printed as figures:
//   idle   what the simulated SDKs and the ads controller add to a menu frame
//          while nothing is happening (the SDKs' start-of-frame step and the
//          controller's timer), per frame
//   show   frame times in the garage before, while and after a test
//          interstitial is shown and closed, and how many frames took more
//          than 33 ms
// Headless by default; `--window` draws for real (run it under Xvfb:
// xvfb-run -a -s "-screen 0 1280x720x24" build/bench/ads_bench --window).

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "gameflow/build_settings.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_sdk.h"
#include "platform/ads/consent_sdk.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/app/app.h"
#include "platform/app/host.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "scenes/content/game_content.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_scene_start.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// CPU time of the calling thread, ms: unlike wall time it does not grow
// when other programs share the machine.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct FrameTime {
  double wall = 0, cpu = 0;  // ms
};

struct Phase {
  std::vector<FrameTime> frames;
  void Print(const char* name) const {
    if (frames.empty()) return;
    std::vector<double> wall, cpu;
    for (const FrameTime& f : frames) {
      wall.push_back(f.wall);
      cpu.push_back(f.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    const auto over = std::count_if(wall.begin(), wall.end(), [](double ms) { return ms > 33.0; });
    std::printf(
        "  %-28s %3zu frames: wall median %5.1f max %5.1f ms (over 33 ms: %ld); main-thread CPU median %5.1f max %5.1f "
        "ms\n",
        name, wall.size(), wall[wall.size() / 2], wall.back(), static_cast<long>(over), cpu[cpu.size() / 2],
        cpu.back());
  }
};

constexpr int kBenchScene = 221;

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--window")) window = true;

  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("ads-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  eng::Paths::SetPersistentDataPath(dir.string());
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  eng::PrefsStore::SetInt("K_PRIVACY_POLICY_ACCEPTED", 1);
  eng::Application::SetHeadless(!window);

  auto runtime = std::make_unique<eng::Runtime>();
  eng::AppOptions options;
  options.headless = !window;
  auto host = eng::InstallEngineSystems(*runtime, options);
  if (!host) {
    std::fprintf(stderr, "no window (run under xvfb-run, or drop --window)\n");
    return 1;
  }
  if (!game::BuildSettings::LoadForRun()) return 1;
  auto* sdk = eng::ads::AdsSdk::Current();
  auto* consent = eng::ads::ConsentSdk::Current();
  eng::ads::SimulatedAdsSettings quick = sdk->settings();
  quick.latencySeconds = 0;
  quick.fillRate = 1;
  quick.closeButtonDelaySeconds = 1;
  sdk->Configure(quick);

  game::GameContent content;
  content.Load(eng::Paths::contentPath());
  game::GarageContent garage;
  garage.vehicleList = content.vehicleList();
  garage.driverTemplate = content.driverTemplate();
  runtime->scenes().Register(kBenchScene, "AdsBench", [&garage](eng::Scene&) -> eng::SceneBuild {
    game::BuildAdsManager();
    game::BuildGarage(garage);
    co_return;
  });
  runtime->scenes().LoadSceneImmediate(kBenchScene);

  auto frame = [&] {
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    host->PumpEvents();
    runtime->Frame(1.f / 60.f);
    host->EndFrame();
    return FrameTime{Ms(t0, Clock::now()), ThreadCpuMs() - c0};
  };
  for (int i = 0; i < 30; ++i) frame();
  sdk->WaitIdle();
  for (int i = 0; i < 5; ++i) frame();
  game::AdsManager* ads = game::AdsManager::Instance();
  if (!ads || !ads->interstitialAd) {
    std::fprintf(stderr, "the interstitial did not load\n");
    return 1;
  }
  std::printf("ads benchmark (%s)\n", window ? "window" : "headless");

  // ---- idle ----
  constexpr int kCalls = 200000;
  const float repeat = ads->AdRepeatTime;
  ads->AdRepeatTime = 1e9f;  // the timer counts, but never falls due here
  const auto t0 = Clock::now();
  for (int i = 0; i < kCalls; ++i) {
    sdk->InputPhase();
    consent->InputPhase();
    ads->Update();
  }
  const double perFrameUs = Ms(t0, Clock::now()) * 1000.0 / kCalls;
  ads->AdRepeatTime = repeat;
  ads->adTimer = 0;
  std::printf("idle menu frame: the SDKs' start-of-frame step and the controller's timer cost %.3f us (%.5f ms)\n",
              perFrameUs, perFrameUs / 1000.0);

  // ---- show and close ----
  Phase before, shown, closed;
  for (int i = 0; i < 60; ++i) before.frames.push_back(frame());
  ads->ShowInterstitialAd();
  for (int i = 0; i < 90; ++i) shown.frames.push_back(frame());  // the close button appears after 1 s
  if (auto ad = ads->interstitialAd) ad->CloseByPlayer();
  for (int i = 0; i < 60; ++i) {
    closed.frames.push_back(frame());
    if (i == 2) sdk->WaitIdle();  // the next load answers
  }
  std::printf("garage frames (wall time of a whole frame):\n");
  before.Print("before the interstitial");
  shown.Print("shown (from the show call)");
  closed.Print("after closing it");
  std::printf("  the show call's frame: %.1f ms (CPU %.1f); the close call's frame: %.1f ms (CPU %.1f)\n",
              shown.frames.front().wall, shown.frames.front().cpu, closed.frames.front().wall,
              closed.frames.front().cpu);

  runtime.reset();
  host.reset();
  eng::PrefsStore::Use(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
