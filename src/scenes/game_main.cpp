/*
 * Starts the program: it looks for the content folder, points the engine's paths at it and hands
 * control to eng::RunApp with the game's callbacks. The path is set before RunApp so that scenes,
 * run objects and tools can rely on it. Without content the run ends with code 1, unless an
 * argument asks only for help or the version.
 */
#include "scenes/game_main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/startup_timeline.h"
#include "platform/core/paths.h"
#include "scenes/content_folder.h"
#include "scenes/game_scenes.h"
#include "scenes/tool_modes.h"

namespace game {
namespace {

std::string ProgramPath(const char* argv0) {
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  // If the proc link cannot be resolved, argv[0] is made absolute against the current directory.
  // Both calls report through ec instead of throwing.
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return exe.string();
}

// --help and --version answer without content.
bool NeedsContent(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h" || a == "--version") return false;
  }
  return true;
}

}  // namespace

int GameMain(int argc, char** argv) {
  eng::StartupTimeline::Begin();
  std::vector<std::string> lookedAt;
  const auto content = ContentFolder::Find(ProgramPath(argv[0]), std::getenv("TRACTOR_CONTENT_DIR"), lookedAt);
  if (!content && NeedsContent(argc, argv)) {
    std::fprintf(stderr, "tractor: %s\n", ContentFolder::NotFoundMessage(lookedAt).c_str());
    return 1;
  }
  if (content) eng::Paths::SetContentPath(*content);
  eng::GameHooks hooks;
  hooks.registerScenes = RegisterGameScenes;
  hooks.createRunObjects = CreateRunObjects;
  hooks.toolFlags = ToolFlags();
  hooks.runTool = RunTool;
  return eng::RunApp(argc, argv, hooks);
}

}  // namespace game
