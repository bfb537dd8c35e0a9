#pragma once
// Scene 1, the loading screen between the garage and a gameplay scene: a
// progress bar with its percentage, a turning spinner and a tip, while the
// run state's gameplay scene loads in the background.

#include "platform/core/scene_manager.h"

namespace game {

eng::SceneBuild BuildLoadingScene(eng::Scene& scene);

}  // namespace game
