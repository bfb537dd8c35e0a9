#pragma once
// Build indices of the game's scenes.

namespace game {

enum SceneId : int {
  kMenuScene = 0,
  kLoadingScene = 1,
  kDrivingScene = 2,
  kTochanScene = 3,
};

}  // namespace game
