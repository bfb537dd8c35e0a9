#include "scenes/tool_modes.h"

#include <cstdio>

namespace game {

std::vector<std::pair<std::string, std::string>> ToolFlags() {
  return {};
}

int RunTool(const eng::AppOptions& options) {
  std::fprintf(stderr, "unknown tool %s\n", options.tool.c_str());
  return 2;
}

}  // namespace game
