// Content speed: reading and checking all content files at start (warm: the
// sound clips already made; cold: the sounds synthesised from their recipes
// too), and building each tractor template once (with its creation), and its
// first frame (the start-up sequence that places the stored parts).

#include <benchmark/benchmark.h>

#include "platform/app/app_options.h"
#include "platform/app/host.h"
#include "platform/audio/sound_library.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "scenes/content/game_content.h"

namespace {

struct Engine {
  eng::Runtime runtime;
  std::unique_ptr<eng::Host> host;
  std::unique_ptr<eng::PrefsBackend> previous;
  Engine() {
    eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
    eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
    previous = eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
    eng::AppOptions o;
    o.headless = true;
    host = eng::InstallEngineSystems(runtime, o);
  }
  ~Engine() { eng::PrefsStore::Use(std::move(previous)); }
};

void BM_LoadAllContentWarm(benchmark::State& state) {
  Engine engine;
  {
    game::GameContent first;
    first.Load(TRACTOR_SOURCE_CONTENT_DIR);
  }  // the sounds are made once
  for (auto _ : state) {
    game::GameContent content;
    content.Load(TRACTOR_SOURCE_CONTENT_DIR);
    if (!content.ok()) state.SkipWithError("the content has problems");
    benchmark::DoNotOptimize(content.vehicleList());
  }
}
BENCHMARK(BM_LoadAllContentWarm)->Unit(benchmark::kMillisecond);

void BM_LoadAllContentCold(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Assets::Clear();
    eng::SoundLibrary::Rescan();
    state.ResumeTiming();
    game::GameContent content;
    content.Load(TRACTOR_SOURCE_CONTENT_DIR);
    if (!content.ok()) state.SkipWithError("the content has problems");
  }
}
BENCHMARK(BM_LoadAllContentCold)->Unit(benchmark::kMillisecond);

// As the game starts: the audio service has just started synthesising every
// sound on worker threads (SoundLibrary::Prewarm) when the content is read,
// so reading overlaps the synthesis and waits only for what is not made yet.
void BM_LoadAllContentAtStart(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    eng::Assets::Clear();
    eng::SoundLibrary::Rescan();
    eng::SoundLibrary::Prewarm();
    state.ResumeTiming();
    game::GameContent content;
    content.Load(TRACTOR_SOURCE_CONTENT_DIR);
    if (!content.ok()) state.SkipWithError("the content has problems");
  }
}
BENCHMARK(BM_LoadAllContentAtStart)->Unit(benchmark::kMillisecond);

void InstantiateTractor(benchmark::State& state, bool firstFrame) {
  Engine engine;
  game::GameContent content;
  content.Load(TRACTOR_SOURCE_CONTENT_DIR);
  auto list = content.vehicleList();
  const int index = static_cast<int>(state.range(0));
  if (!list || index >= static_cast<int>(list->vehicleTemplates.size())) {
    state.SkipWithError("no such tractor");
    return;
  }
  const eng::Template& tpl = *list->vehicleTemplates[index];
  state.SetLabel(tpl.name());
  for (auto _ : state) {
    eng::GameObject* t = eng::Instantiate(tpl, {0, 0, 0}, eng::quat(1, 0, 0, 0));
    if (firstFrame) engine.runtime.Frame(1.f / 60.f);
    state.PauseTiming();
    eng::Destroy(t);
    engine.runtime.Frame(1.f / 60.f);  // frees the copy
    state.ResumeTiming();
  }
}

void BM_InstantiateTractor(benchmark::State& state) { InstantiateTractor(state, false); }
BENCHMARK(BM_InstantiateTractor)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_InstantiateTractorAndStart(benchmark::State& state) { InstantiateTractor(state, true); }
BENCHMARK(BM_InstantiateTractorAndStart)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
