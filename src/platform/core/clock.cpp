/*
 * Converts steady-clock and POSIX CPU-clock readings to fractional milliseconds, keeping the part
 * below one millisecond.
 */
#include "platform/core/clock.h"

#include <time.h>

#include <chrono>

namespace eng {
namespace {
double CpuMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  // 2 s and 500000 ns give 2000 + 0.5 = 2000.5 ms.
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
}  // namespace

double Clock::NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
double Clock::ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
double Clock::ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

}  // namespace eng
