// Text speed. Targets: shaping a new 40-character label at most 50 us; a
// repeated label comes from the cache.
//   ShapeNewLabel/Latin, /Hindi   a label never seen before (cache miss)
//   ShapeRepeatedLabel            the same label again (cache hit)
//   LayoutNewLabel                shaping + line breaking + glyph quads of a new label
//   LayoutRepeatedLabel           the same, shaped from the cache, glyphs in the atlas

#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/text_layout.h"
#include "platform/text/text_shaper.h"

namespace {

// 40 characters that differ per call (the counter sits in the middle).
std::string Latin(uint64_t n) {
  std::string s = "DELIVER TO FARM " + std::to_string(100000000 + n % 900000000) + " BEFORE SUNSET";
  s.resize(40, '!');
  return s;
}

std::string Hindi(uint64_t n) {
  // 40 code points: words of the garage with a changing number.
  return "ट्रैक्टर खरीदें " + std::to_string(1000000 + n % 9000000) + " गैराज में";
}

void BM_ShapeNewLabel(benchmark::State& state) {
  bool hindi = state.range(0) == 1;
  eng::TextShaper& shaper = eng::TextShaper::Get();
  shaper.Shape(hindi ? Hindi(0) : Latin(0), eng::FontStyle::Normal, 24);  // fonts loaded
  uint64_t n = 1;
  for (auto _ : state) {
    auto shaped = shaper.Shape(hindi ? Hindi(n) : Latin(n), eng::FontStyle::Normal, 24);
    benchmark::DoNotOptimize(shaped);
    ++n;
  }
  state.SetLabel(hindi ? "Hindi" : "Latin");
}
BENCHMARK(BM_ShapeNewLabel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ShapeRepeatedLabel(benchmark::State& state) {
  eng::TextShaper& shaper = eng::TextShaper::Get();
  const std::string label = Latin(7);
  shaper.Shape(label, eng::FontStyle::Bold, 30);
  for (auto _ : state) benchmark::DoNotOptimize(shaper.Shape(label, eng::FontStyle::Bold, 30));
}
BENCHMARK(BM_ShapeRepeatedLabel)->Unit(benchmark::kMicrosecond);

eng::TextSettings Settings() {
  eng::TextSettings s;
  s.fontSize = 36;
  s.pixelsPerUnit = 2.f / 3.f;
  s.extents = {600, 200};
  s.alignment = eng::TextAnchor::MiddleCenter;
  return s;
}

void BM_LayoutNewLabel(benchmark::State& state) {
  eng::TextSettings s = Settings();
  eng::LayoutText(Latin(0), s);
  uint64_t n = 1;
  for (auto _ : state) benchmark::DoNotOptimize(eng::LayoutText(Latin(n++), s));
}
BENCHMARK(BM_LayoutNewLabel)->Unit(benchmark::kMicrosecond);

void BM_LayoutRepeatedLabel(benchmark::State& state) {
  eng::TextSettings s = Settings();
  const std::string label = Latin(3);
  eng::LayoutText(label, s);
  for (auto _ : state) benchmark::DoNotOptimize(eng::LayoutText(label, s));
}
BENCHMARK(BM_LayoutRepeatedLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
