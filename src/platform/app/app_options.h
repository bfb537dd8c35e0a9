#pragma once
// Command-line options of the program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
  std::string dataDir;             // --data-dir: overrides the persistent data folder
  bool headless = false;           // --headless: no window, null renderer and audio
  std::optional<int> frames;       // --frames N: quit after N frames
  std::optional<float> seconds;    // --seconds S: quit after S seconds of real frame time
  int scene = 0;                   // --scene N: first scene to load
  std::optional<uint64_t> seed;    // --seed N
  std::string screenshot;          // --screenshot FILE
  float screenshotAt = 1.f;        // --at S: when to take it (seconds after start)
  std::string script;              // --script FILE: automation script
  int width = 1280, height = 720;  // --size WxH
  bool fullscreen = false;         // --fullscreen
  bool uncapped = false;           // --uncapped: no vsync, no frame-rate target (measuring)
  std::string tool;                // a tool mode (e.g. --check-content) handled by the game
  std::vector<std::string> toolArgs;
  bool showHelp = false, showVersion = false;
};

// Parses argv; on a bad argument returns nullopt and fills `error`.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error,
                                          const std::vector<std::string>& toolFlags);
std::string AppHelpText(const std::vector<std::pair<std::string, std::string>>& toolFlags);

}  // namespace eng
