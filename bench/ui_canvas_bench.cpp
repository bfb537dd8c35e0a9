// UI frame cost: layout and submission to the 2D overlay of a canvas of 400
// widgets (100 of them texts), the size of a busy garage screen.
// Target: at most 0.5 ms per frame when nothing changed.
//   CanvasFrameUnchanged      nothing moves (the common case)
//   CanvasFrameOneLabel       a speedometer-style label changes every frame
//   CanvasFrameAllMoving      the whole screen slides (every screen cache redone)
//   SpriteAtlasGeneration     drawing the UI atlas once, at start-up

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/screen.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_system.h"

namespace {
namespace b = eng::ui::build;

void BM_SpriteAtlasGeneration(benchmark::State& state) {
  // The atlas is made once per run; time that one construction.
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    eng::ui::UiSprites::Get();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_SpriteAtlasGeneration)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Screen400 {
  eng::Runtime runtime;
  eng::ui::UiSystem* ui = nullptr;
  b::Node canvas, panel;
  std::vector<eng::ui::Text*> labels;
  int graphics = 0;

  Screen400() {
    eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
    eng::Screen::SetSize(1280, 720);
    ui = runtime.AddSystem<eng::ui::UiSystem>();
    canvas = b::Canvas("BenchCanvas");
    panel = b::Empty(canvas, "Panel").Fill(20);
    // 100 cards of four graphics each: shadow, face, icon and a label.
    for (int i = 0; i < 100; ++i) {
      int col = i % 10, row = i / 10;
      b::Node card =
          b::Button(panel, "Card" + std::to_string(i), "ITEM " + std::to_string(i), b::Kind::Secondary, "star")
              .At(b::Anchor::TopLeft, {20.f + col * 186, -20.f - row * 100})
              .Size(176, 90);
      labels.push_back(card.text());
    }
    ui->DrawAll();
    graphics = ui->stats().graphics;
    eng::UIBatch::FinishFrame(0);
  }
  void Frame() {
    ui->DrawAll();
    eng::UIBatch::FinishFrame(0);
  }
};

void Report(benchmark::State& state, Screen400& s) {
  state.counters["graphics"] = s.ui->stats().graphics;
  state.counters["texts"] = static_cast<double>(s.labels.size());
  state.counters["triangles"] = s.ui->stats().triangles;
}

void BM_CanvasFrameUnchanged(benchmark::State& state) {
  Screen400 s;
  for (auto _ : state) s.Frame();
  Report(state, s);
}
BENCHMARK(BM_CanvasFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_CanvasFrameOneLabel(benchmark::State& state) {
  Screen400 s;
  int n = 0;
  for (auto _ : state) {
    s.labels[0]->text = std::to_string(n++ % 160) + "\n<size=70%>KM/H";
    s.Frame();
  }
  Report(state, s);
}
BENCHMARK(BM_CanvasFrameOneLabel)->Unit(benchmark::kMicrosecond);

void BM_CanvasFrameAllMoving(benchmark::State& state) {
  Screen400 s;
  float x = 0;
  for (auto _ : state) {
    x = x > 200 ? 0 : x + 3;
    s.panel.rect->SetAnchoredPosition({x, 0});
    s.Frame();
  }
  Report(state, s);
}
BENCHMARK(BM_CanvasFrameAllMoving)->Unit(benchmark::kMicrosecond);

// A whole frame of the runtime with the UI services: the controls' own
// per-frame work (tint transitions) on top of layout and submission.
void BM_RuntimeFrameWith100Buttons(benchmark::State& state) {
  Screen400 s;
  s.runtime.AddSystem<eng::ui::EventSystem>();
  s.runtime.Frame(1.f / 60);
  for (auto _ : state) {
    s.runtime.Frame(1.f / 60);
    eng::UIBatch::FinishFrame(0);
  }
  Report(state, s);
}
BENCHMARK(BM_RuntimeFrameWith100Buttons)->Unit(benchmark::kMicrosecond);

}  // namespace
