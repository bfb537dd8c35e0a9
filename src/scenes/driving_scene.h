#pragma once
// Scene 2, the driving world for missions and free roam: the farmland
// built from content/worlds/farmland.json, the weather presets, the chase
// camera, the driving controls and the LevelManager that spawns the
// chosen tractor.

#include "platform/core/scene_manager.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Text;
}

namespace game {

eng::SceneBuild BuildDrivingScene(eng::Scene& scene);

// The driving scene's screen controls (driving_scene_ui.cpp): the vehicle
// package's on-screen drive buttons, back to the garage, the reset button
// and its fader, the elapsed-time label. Returns the canvas object.
struct DrivingUi {
  eng::GameObject* canvas = nullptr;
  eng::ui::Text* timePassage = nullptr;
  eng::GameObject* timeLeft = nullptr;
};
DrivingUi BuildDrivingUi();

// Leaves a gameplay scene for the garage: time runs again, the menu's
// timed interstitials come back and the banner goes.
void ReturnToGarage();

}  // namespace game
