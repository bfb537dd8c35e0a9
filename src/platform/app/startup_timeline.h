#pragma once
// Where start-up time goes: the program marks each step (engine systems,
// content, scene build, first frame, first interactive frame) and, with
// TRACTOR_FRAME_STATS set, prints them as one breakdown once the game answers
// input at a normal frame rate. Times are wall clock from the start of main;
// the time before main (loading the program and its libraries) comes from the
// kernel's record of when the process started, at its 10 ms resolution.

#include <string>
#include <utility>
#include <vector>

namespace eng {

class StartupTimeline {
 public:
  static void Begin();  // at the top of main
  static void Mark(const std::string& step);
  // Called after every frame until it returns false: marks the first frame,
  // then the first frame short enough to feel interactive, and prints.
  static bool AfterFrame(double frameSeconds);
  static std::vector<std::pair<std::string, double>> marks();  // ms since Begin
  static double SecondsBeforeMain();                           // < 0 when unknown
};

}  // namespace eng
