#pragma once
// Frame figures for TRACTOR_FRAME_STATS (see window_host.h): one sample per
// frame, printed as medians every two seconds and for the whole run.

#include <vector>

#include "platform/render/render_system.h"

namespace eng {

class FrameStats {
 public:
  // phases: have the renderer time each step on its own.
  explicit FrameStats(bool phases) : phases_(phases) {}
  // At the end of every frame: `now` and `frameStart` in seconds.
  void Add(double now, double frameStart);
  void PrintWholeRun() const { Print("whole run", run_); }

 private:
  struct Sample {
    double frame;  // from one frame's end to the next's (what the player sees)
    double work;   // the frame's own work, without the wait for the frame-rate target
    double mainCpu, allCpu, render, renderCpu;
    int drawCalls;
    long triangles, shadowTriangles;
    RenderStats::Phases phaseMs, phaseCpuMs;
  };
  void Print(const char* what, const std::vector<Sample>& v) const;
  void PrintPhases(const std::vector<Sample>& v) const;

  bool phases_ = false;
  std::vector<Sample> window_, run_;
  double lastEnd_ = 0, lastMainCpu_ = 0, lastAllCpu_ = 0, windowStart_ = 0;
};

}  // namespace eng
