// Tractor profile speed: the whole start-up of one tractor copy with every
// slot filled from stored keys (instantiate + the first frame, which runs the
// start-up sequence), and single previews as a card tap in the garage makes
// them. Targets: start-up <= 2 ms, one preview <= 0.5 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/app_options.h"
#include "platform/app/host.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "playerdata/constants.h"
#include "scenes/content/game_content.h"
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

// A replaced part is destroyed at once but its memory is freed at the end of
// the frame, as in the game, where a player taps a card at most once a frame.
// Hundreds of thousands of taps without a frame would pile up gigabytes, so
// step an untimed frame every few taps.
void FreeReplacedParts(benchmark::State& state, World& world, int taps) {
  if (taps % 32 != 0) return;
  state.PauseTiming();
  world.Frame();
  state.ResumeTiming();
}

// A card tap: alternate between two items so every call really rebuilds.
template <class Fn>
void RunPreview(benchmark::State& state, Fn preview) {
  World world;
  eng::GameObject* go = eng::Instantiate(*world.tractor);
  world.Frame();
  auto* profile = go->GetComponent<VehicleProfile>();
  int i = 0;
  for (auto _ : state) {
    preview(*profile, 1 + (i++ & 1));
    FreeReplacedParts(state, world, i);
  }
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

// ---- The shipped tractors ----------------------------------------------------

// Stores a real (non-empty) choice for every slot of `p`'s lists, the most
// silencers its mounts take with an accessory on each, decals, paint and a
// speed level.
void StoreEverySlotOf(const VehicleProfile& p) {
  using namespace game::suffix;
  auto set = [&](const char* s, const std::shared_ptr<game::VehicleModificationProfile>& list, int want) {
    const int n = list ? static_cast<int>(list->items.size()) : 0;
    if (n > 0) eng::PrefsStore::SetInt(game::VehicleKey(p.vehicleName, s), std::min(want, n - 1));
  };
  set(Bumper, p.bumperProfile, 2);
  set(Roof, p.roofProfile, 1);
  set(Woofer, p.wooferProfile, 2);
  set(Steering, p.steeringProfile, 2);
  set(Silencer, p.silencerProfile, 1);
  eng::PrefsStore::SetInt(game::VehicleKey(p.vehicleName, SilencerQuantity), static_cast<int>(p.silencerRoot.size()));
  for (int k = 0; k < 4; ++k)
    set((std::string(SilencerAccessories) + std::to_string(k)).c_str(), p.silencerAccessoriesList, 1 + k % 2);
  set(BumperAccessoryTop, p.bumperAccessoriesList, 1);
  set(BumperAccessoryBottom, p.bumperAccessoriesList, 2);
  set(BumperAccessoryTopLeft, p.bumperAccessoriesFlagsList, 1);
  set(BumperAccessoryTopRight, p.bumperAccessoriesFlagsList, 2);
  set(BumperChains, p.bumperChainsList, 1);
  set(MudguardRod, p.mudguardRodList, 2);
  set(FrontIndicatorLight, p.frontIndicatorLightList, 1);
  set(RearIndicatorLight, p.rearIndicatorLightList, 2);
  set(TireFront, p.tireList, 1);
  set(TireRear, p.tireList, 3);
  set(RimFront, p.rimList, 1);
  set(RimRear, p.rimList, 3);
  set(WheelSpinnerFront, p.wheelSpinnerList, 1);
  set(WheelSpinnerRear, p.wheelSpinnerList, 2);
  set(WheelLedFront, p.wheelLedList, 1);
  set(WheelLedRear, p.wheelLedList, 2);
  const std::string& n = p.vehicleName;
  eng::PrefsStore::SetInt(game::VehicleKey(n, DecalFrontBumper), 2);
  eng::PrefsStore::SetInt(game::VehicleKey(n, DecalMusicSystem), 1);
  eng::PrefsStore::SetString(game::VehicleKey(n, DecalTextFrontBumper), "JAI KISAN");
  eng::PrefsStore::SetInt(game::VehicleKey(n, SpeedUpgradeLevel), 3);
  eng::PrefsStore::SetInt(game::VehicleKey(n, EngineSound), 2);
  eng::PrefsStore::SetInt(game::VehicleKey(n, HornSound), 1);
  for (const char* c : {TireColor, RimColor, BumperColor, RoofColor, WooferColor, SilencerColor})
    eng::PrefsStore::SetString(game::VehicleKey(n, c), "1,0.5,0,1,0.2,0.7");
}

struct ShippedWorld : World {
  game::GameContent content;
  bool loaded = false;
  std::shared_ptr<eng::Template> Tractor(int index) {
    if (!loaded) {
      eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
      content.Load(TRACTOR_SOURCE_CONTENT_DIR);
      loaded = true;
    }
    auto list = content.vehicleList();
    if (!list || index >= static_cast<int>(list->vehicleTemplates.size())) return nullptr;
    return list->vehicleTemplates[static_cast<size_t>(index)];
  }
};

// Instantiating a shipped tractor and its first frame, which runs the
// start-up sequence: the whole cost of one copy showing its stored look.
void BM_ShippedTractorStartUpEverySlotFilled(benchmark::State& state) {
  ShippedWorld world;
  auto tpl = world.Tractor(static_cast<int>(state.range(0)));
  if (!tpl) {
    state.SkipWithError("no shipped tractor");
    return;
  }
  {
    eng::GameObject* probe = eng::Instantiate(*tpl);
    StoreEverySlotOf(*probe->GetComponent<VehicleProfile>());
    eng::Destroy(probe);
    world.Frame();
  }
  for (auto _ : state) {
    eng::GameObject* go = eng::Instantiate(*tpl);
    world.Frame();
    state.PauseTiming();
    state.SetLabel(go->GetComponent<VehicleProfile>()->vehicleName);
    eng::Destroy(go);
    world.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShippedTractorStartUpEverySlotFilled)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The same tractor standing in the scene with nothing to rebuild: what the
// frame itself costs, to read the figure above against.
void BM_ShippedTractorIdleFrame(benchmark::State& state) {
  ShippedWorld world;
  auto tpl = world.Tractor(0);
  if (!tpl) return state.SkipWithError("no shipped tractor");
  eng::Instantiate(*tpl);
  world.Frame();
  for (auto _ : state) world.Frame();
}
BENCHMARK(BM_ShippedTractorIdleFrame)->Unit(benchmark::kMicrosecond);

// Card taps on a shipped tractor: the bumper (with its accessories and
// decal) and both axles' tyres.
void BM_ShippedPreview(benchmark::State& state) {
  ShippedWorld world;
  auto tpl = world.Tractor(0);
  if (!tpl) return state.SkipWithError("no shipped tractor");
  eng::GameObject* go = eng::Instantiate(*tpl);
  world.Frame();
  auto* p = go->GetComponent<VehicleProfile>();
  StoreEverySlotOf(*p);
  p->PreviewBumper(-1);
  int i = 0;
  for (auto _ : state) {
    if (state.range(0) == 0)
      p->PreviewBumper(1 + (i++ & 1));
    else
      p->PreviewTire(1 + (i++ & 1), 0);
    FreeReplacedParts(state, world, i);
  }
  state.SetLabel(state.range(0) == 0 ? "bumper" : "tyres, both axles");
}
BENCHMARK(BM_ShippedPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
