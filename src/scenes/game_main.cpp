#include "scenes/game_main.h"

#include <cstdlib>
#include <filesystem>

#include "platform/app/app.h"
#include "platform/app/startup_timeline.h"
#include "platform/core/paths.h"
#include "scenes/game_scenes.h"
#include "scenes/tool_modes.h"

namespace game {
namespace {

// Content ships next to the program (install) or in the source tree (build).
std::string FindContentFolder(const char* argv0) {
  if (const char* env = std::getenv("TRACTOR_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  for (auto dir : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content"})
    if (std::filesystem::is_directory(dir, ec)) return dir.string();
  return TRACTOR_SOURCE_CONTENT_DIR;
}

}  // namespace

int GameMain(int argc, char** argv) {
  eng::StartupTimeline::Begin();
  eng::Paths::SetContentPath(FindContentFolder(argv[0]));
  eng::GameHooks hooks;
  hooks.registerScenes = RegisterGameScenes;
  hooks.createRunObjects = CreateRunObjects;
  hooks.toolFlags = ToolFlags();
  hooks.runTool = RunTool;
  return eng::RunApp(argc, argv, hooks);
}

}  // namespace game
