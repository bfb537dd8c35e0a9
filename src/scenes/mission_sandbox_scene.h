#pragma once
// The mission sandbox (--scene 95): a flat test ground with a road, a
// loading dock and a pond, running the sandbox missions (content list
// "SandboxMissions") with the real runner, HUD and minimap. The run state
// picks the mission as in the driving scene; a run that starts here with no
// mission chosen plays mission 1. Tests use it as their small world.

#include "platform/core/scene_manager.h"

namespace game {

inline constexpr int kMissionSandboxScene = 95;
eng::SceneBuild BuildMissionSandboxScene(eng::Scene& scene);

}  // namespace game
