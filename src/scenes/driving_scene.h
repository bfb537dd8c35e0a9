#pragma once
// Scene 2, the driving world for missions and free roam: the farmland
// built from content/worlds/farmland.json, the weather presets, the chase
// camera, the driving controls and the LevelManager that spawns the
// chosen tractor.

#include "platform/core/scene_manager.h"

namespace eng {
class GameObject;
}

namespace game {

eng::SceneBuild BuildDrivingScene(eng::Scene& scene);

// The driving scene's screen controls (driving_scene_ui.cpp): the vehicle
// package's on-screen drive buttons, back to the garage, the reset button
// and its fader. Returns the canvas object.
eng::GameObject* BuildDrivingUi();

// Leaves a gameplay scene for the garage: time runs again, the menu's
// timed interstitials come back and the banner goes.
void ReturnToGarage();

}  // namespace game
