#pragma once
// The renderer's sandbox (--scene 99): a lit ground, shapes with different
// metal and smoothness, a spot light with a flare, smoke, a route line,
// world-space text, water and the sun's shadows under a gradient sky.

#include "platform/core/scene_manager.h"

namespace game {

inline constexpr int kRenderTestScene = 99;
eng::SceneBuild BuildRenderTestScene(eng::Scene& scene);

}  // namespace game
