#include "platform/app/startup_timeline.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

struct Timeline {
  Clock::time_point begin = Clock::now();
  std::vector<std::pair<std::string, double>> marks;
  int frames = 0;
  bool done = false;
  double beforeMain = -1;
};

Timeline& T() {
  static Timeline t;
  return t;
}

double MsSinceBegin() { return std::chrono::duration<double, std::milli>(Clock::now() - T().begin).count(); }

// Seconds since the process started, from /proc (field 22 of stat is the
// start in clock ticks after boot; /proc/uptime is now in seconds).
double ProcessAgeSeconds() {
  std::ifstream stat("/proc/self/stat"), uptime("/proc/uptime");
  std::string line;
  double up = 0;
  if (!std::getline(stat, line) || !(uptime >> up)) return -1;
  // The command name (field 2) may hold spaces; fields after it are plain.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && rest >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(rest >> startTicks)) return -1;
  const long hz = sysconf(_SC_CLK_TCK);
  return hz > 0 ? up - static_cast<double>(startTicks) / hz : -1;
}

bool Wanted() {
  const char* e = std::getenv("TRACTOR_FRAME_STATS");
  return e && *e && *e != '0';
}

void Print() {
  std::fprintf(stderr, "start-up:");
  if (T().beforeMain >= 0) std::fprintf(stderr, " process start -> main %.0f ms (10 ms steps);", T().beforeMain * 1e3);
  double last = 0;
  for (const auto& [step, ms] : T().marks) {
    std::fprintf(stderr, " %s %.1f ms (+%.1f);", step.c_str(), ms, ms - last);
    last = ms;
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

void StartupTimeline::Begin() {
  T() = Timeline{};
  const double age = ProcessAgeSeconds();
  T().beforeMain = age;
}

void StartupTimeline::Mark(const std::string& step) {
  if (!T().done) T().marks.emplace_back(step, MsSinceBegin());
}

bool StartupTimeline::AfterFrame(double frameSeconds) {
  if (T().done) return false;
  if (++T().frames == 1) {
    Mark("first frame");
    return true;
  }
  // The first frame a player would not feel as a hitch: under two frames of 60 Hz.
  if (frameSeconds > 1.0 / 30.0 && T().frames < 600) return true;
  Mark("first interactive frame");
  T().done = true;
  if (Wanted()) Print();
  return false;
}

std::vector<std::pair<std::string, double>> StartupTimeline::marks() { return T().marks; }
double StartupTimeline::SecondsBeforeMain() { return T().beforeMain; }

}  // namespace eng
