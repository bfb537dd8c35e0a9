// Tractor profile speed: the whole start-up of one tractor copy with every
// slot filled from stored keys (instantiate + the first frame, which runs the
// start-up sequence), and single previews as a card tap in the garage makes
// them. Targets: start-up <= 2 ms, one preview <= 0.5 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/app_options.h"
#include "platform/app/host.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "playerdata/constants.h"
#include "vehicle/tractor_fixture.h"

namespace {

using namespace tractor_fixture;

struct World {
  std::unique_ptr<eng::PrefsBackend> previousPrefs;
  eng::Runtime runtime;
  std::unique_ptr<eng::Host> host;
  Content content;
  std::shared_ptr<eng::Template> tractor;

  World() {
    eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
    previousPrefs = eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
    eng::AppOptions options;
    options.headless = true;
    host = eng::InstallEngineSystems(runtime, options);
    content = MakeContent();
    tractor = MakeTractor(content);
    StoreEverySlot("TestTractor");
  }
  ~World() { eng::PrefsStore::Use(std::move(previousPrefs)); }

  // Every slot shows a real item, four silencers with accessories, decals
  // on both parts, painted parts and a speed level.
  static void StoreEverySlot(const std::string& name) {
    using namespace game::suffix;
    auto set = [&](const char* s, int v) { eng::PrefsStore::SetInt(game::VehicleKey(name, s), v); };
    set(Bumper, 1);
    set(Roof, 1);
    set(Woofer, 2);
    set(Steering, 2);
    set(Silencer, 1);
    set(SilencerQuantity, 4);
    for (int k = 0; k < 4; ++k) set((std::string(SilencerAccessories) + std::to_string(k)).c_str(), 1 + k % 2);
    set(BumperAccessoryTop, 1);
    set(BumperAccessoryBottom, 2);
    set(BumperAccessoryTopLeft, 1);
    set(BumperAccessoryTopRight, 2);
    set(BumperChains, 1);
    set(MudguardRod, 2);
    set(FrontIndicatorLight, 1);
    set(RearIndicatorLight, 2);
    set(TireFront, 1);
    set(TireRear, 3);
    set(RimFront, 1);
    set(RimRear, 3);
    set(WheelSpinnerFront, 1);
    set(WheelSpinnerRear, 2);
    set(WheelLedFront, 1);
    set(WheelLedRear, 2);
    set(DecalFrontBumper, 2);
    set(DecalMusicSystem, 1);
    set(SpeedUpgradeLevel, 3);
    eng::PrefsStore::SetString(game::VehicleKey(name, DecalTextFrontBumper), "JAI KISAN");
    eng::PrefsStore::SetFloat(game::VehicleKey(name, WheelScaleFront), 0.6f);
    for (const char* c : {TireColor, RimColor, BumperColor, RoofColor, WooferColor, SilencerColor})
      eng::PrefsStore::SetString(game::VehicleKey(name, c), "1,0.5,0,1,0.2,0.7");
  }

  void Frame() {
    runtime.Frame(1.f / 60.f);
    host->EndFrame();
  }
};

void BM_TractorStartUpEverySlotFilled(benchmark::State& state) {
  World world;
  world.Frame();
  for (auto _ : state) {
    eng::GameObject* go = eng::Instantiate(*world.tractor);
    world.Frame();  // the start-up sequence runs before the copy's first update
    state.PauseTiming();
    auto* profile = go->GetComponent<VehicleProfile>();
    if (!profile->current_WheelLed_RR_Go || profile->silencerQtty.size() != 3) state.SkipWithError("not filled");
    eng::Destroy(go);
    world.Frame();  // frees the copy
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TractorStartUpEverySlotFilled)->Unit(benchmark::kMicrosecond);

// The empty frame the start-up figure includes, for reference.
void BM_EmptyFrame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// A card tap: alternate between two items so every call really rebuilds.
template <class Fn>
void RunPreview(benchmark::State& state, Fn preview) {
  World world;
  eng::GameObject* go = eng::Instantiate(*world.tractor);
  world.Frame();
  auto* profile = go->GetComponent<VehicleProfile>();
  int i = 0;
  for (auto _ : state) preview(*profile, 1 + (i++ & 1));
  world.Frame();
}

void BM_PreviewBumper(benchmark::State& state) {
  // The heaviest single-object slot: the new bumper rebuilds its decal,
  // both accessories, both flags and the chains.
  RunPreview(state, [](VehicleProfile& p, int i) { p.PreviewBumper(i); });
}
BENCHMARK(BM_PreviewBumper)->Unit(benchmark::kMicrosecond);

void BM_PreviewTyresBothAxles(benchmark::State& state) {
  // Four tyres, each with its rim, spinner and LED ring, then the scaling.
  RunPreview(state, [](VehicleProfile& p, int i) { p.PreviewTire(i, 0); });
}
BENCHMARK(BM_PreviewTyresBothAxles)->Unit(benchmark::kMicrosecond);

void BM_PreviewSilencerFourMounted(benchmark::State& state) {
  RunPreview(state, [](VehicleProfile& p, int i) { p.PreviewSilencer(i, 4); });
}
BENCHMARK(BM_PreviewSilencerFourMounted)->Unit(benchmark::kMicrosecond);

void BM_PreviewRimColour(benchmark::State& state) {
  RunPreview(state, [](VehicleProfile& p, int i) { p.ChangeRimColor({0.1f * i, 0.2f, 0.3f, 1.f}); });
}
BENCHMARK(BM_PreviewRimColour)->Unit(benchmark::kMicrosecond);

}  // namespace
