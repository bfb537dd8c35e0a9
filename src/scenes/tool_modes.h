#pragma once
// Tool modes of the program: maintenance and measuring jobs that run instead
// of the game (`tractor --TOOL args...`).

#include <string>
#include <utility>
#include <vector>

#include "platform/app/app_options.h"

namespace game {

std::vector<std::pair<std::string, std::string>> ToolFlags();
int RunTool(const eng::AppOptions& options);

}  // namespace game
