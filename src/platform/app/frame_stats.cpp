/*
 * Collects one timing sample per frame and logs a summary about every two seconds. Add turns
 * running clocks into per-frame differences, joins them with the renderer's statistics and passes
 * the full window to Print, which adds the per-step lines when phases_ is set. Add has to be
 * called once per frame, with times in seconds.
 */
#include "platform/app/frame_stats.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace eng {
namespace {

// Sorts a copy and takes the upper middle: 1, 2, 3, 4 gives 3. The samples must not be empty;
// Print returns early in that case, before any call gets here.
template <class Samples, class Get>
double Median(const Samples& v, Get get) {
  std::vector<double> x;
  x.reserve(v.size());
  for (const auto& s : v) x.push_back(get(s));
  std::sort(x.begin(), x.end());
  return x[x.size() / 2];
}

}  // namespace

void FrameStats::Add(double now, double frameStart) {
  const double mainCpu = Clock::ThreadCpuMs(), allCpu = Clock::ProcessCpuMs();
  RenderSystem* r = RenderSystem::Current();
  // Set again on each call, so a render system that became current later is profiled too.
  if (r && phases_) r->profilePhases = true;
  // The first call has nothing to subtract from, so it only stores the starting values and opens
  // the window.
  if (lastEnd_ > 0) {
    Sample s{(now - lastEnd_) * 1e3,
             (now - frameStart) * 1e3,
             mainCpu - lastMainCpu_,
             allCpu - lastAllCpu_,
             r ? r->stats().cpuSubmitMs : 0,
             r ? r->stats().mainCpuMs : 0,
             r ? r->stats().drawCalls : 0,
             r ? r->stats().triangles : 0,
             r ? r->stats().shadowTriangles : 0,
             r ? r->stats().phaseMs : RenderStats::Phases{},
             r ? r->stats().phaseCpuMs : RenderStats::Phases{}};
    // window_ is emptied after each report, while run_ keeps the samples of all windows.
    window_.push_back(s);
    run_.push_back(s);
  } else {
    windowStart_ = now;
  }
  lastEnd_ = now;
  lastMainCpu_ = mainCpu;
  lastAllCpu_ = allCpu;
  if (now - windowStart_ >= 2.0 && !window_.empty()) {
    Print("last 2 s", window_);
    window_.clear();
    windowStart_ = now;
  }
}

void FrameStats::Print(const char* what, const std::vector<Sample>& v) const {
  if (v.empty()) return;
  std::vector<double> frames;
  for (const auto& s : v) frames.push_back(s.frame);
  std::sort(frames.begin(), frames.end());
  // With 120 frames the median is index 60 and the 95th percentile index 11400 / 100 = 114. A
  // single frame gives index 0 for both.
  const double med = frames[frames.size() / 2], p95 = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
  auto median = [&](double Sample::*f) { return Median(v, [f](const Sample& s) { return s.*f; }); };
  char line[400];
  // Times are medians, but draw calls and triangles come from the last sample alone. The frame
  // rate derives from the median: 16 ms gives 62.5 fps.
  std::snprintf(line, sizeof line,
                "frame stats (%s, %zu frames): frame %.2f ms median (%.1f fps), 95th percentile %.2f ms, "
                "work %.2f ms; main thread CPU %.2f ms; all threads CPU %.1f ms; render phase %.2f ms (%.2f ms "
                "of it main-thread CPU); %d draw calls, %ld triangles and %ld in the shadow map",
                what, v.size(), med, 1000.0 / med, p95, median(&Sample::work), median(&Sample::mainCpu),
                median(&Sample::allCpu), median(&Sample::render), median(&Sample::renderCpu), v.back().drawCalls,
                v.back().triangles, v.back().shadowTriangles);
  Log::Info(line);
  if (phases_) PrintPhases(v);
}

void FrameStats::PrintPhases(const std::vector<Sample>& v) const {
  // Every step finished on its own (no overlap with the rasteriser): where a frame goes.
  for (bool cpu : {false, true}) {
    // `slot` picks the step and `cpu` the set of timings, so one lambda serves both lines. Each
    // step has its own median, so the values need not add up to any one frame.
    auto step = [&](double RenderStats::Phases::*slot) {
      return Median(v, [&](const Sample& s) { return (cpu ? s.phaseCpuMs : s.phaseMs).*slot; });
    };
    using P = RenderStats::Phases;
    char line[400];
    std::snprintf(line, sizeof line,
                  "frame steps (%s ms): shadow map %.2f, clear %.2f, opaque %.2f, sky %.2f, transparent %.2f, "
                  "lines/particles/text/flares %.2f, post and present %.2f, UI %.2f",
                  cpu ? "CPU of all threads" : "wall", step(&P::shadow), step(&P::clear), step(&P::opaque),
                  step(&P::sky), step(&P::transparent), step(&P::effects), step(&P::post), step(&P::overlay));
    Log::Info(line);
  }
}

}  // namespace eng
