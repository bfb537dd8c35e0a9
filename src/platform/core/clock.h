#pragma once
// Wall and CPU clocks in milliseconds, for frame figures, profiling and
// benchmarks. Only differences between two readings mean anything.

namespace eng {

class Clock {
 public:
  // Monotonic wall time.
  static double NowMs();
  // CPU time of the calling thread.
  static double ThreadCpuMs();
  // CPU time of the whole process, every thread (the software rasteriser's
  // and the job system's included).
  static double ProcessCpuMs();
};

}  // namespace eng
