#pragma once
// The program's outer loop: command line, data folder, preference store,
// engine systems, the first scene and the frame loop (windowed or headless).
// The game plugs in through GameHooks; the engine never includes game code.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/app_options.h"

namespace eng {

class Runtime;

struct GameHooks {
  std::string name = "tractor";
  // Registers scenes with the runtime's scene manager.
  std::function<void(Runtime&)> registerScenes;
  // Called once before the first scene loads (run-wide objects).
  std::function<void()> createRunObjects;
  // Tool flags (e.g. {"--check-content", "check all content and exit"}); a tool
  // mode runs instead of the game and returns the exit code.
  std::vector<std::pair<std::string, std::string>> toolFlags;
  std::function<int(const AppOptions&)> runTool;
};

int RunApp(int argc, char** argv, const GameHooks& hooks);

// Asks the frame loop to end after the current frame.
class Application {
 public:
  static void Quit(int exitCode = 0);
  static bool quitRequested();
  static int exitCode();
  static void ResetQuit();
  static bool isHeadless();
  static void SetHeadless(bool headless);
};

}  // namespace eng
