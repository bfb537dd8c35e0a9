#pragma once
// Scene 2, the driving world for missions and free roam: the farmland
// built from content/worlds/farmland.json, the weather presets, the chase
// camera, the driving controls and the LevelManager that spawns the
// chosen tractor.

#include "platform/core/scene_manager.h"

namespace eng {
class GameObject;
class VehicleCamera;
}  // namespace eng

namespace game {

eng::SceneBuild BuildDrivingScene(eng::Scene& scene);

// The driving scene's screen controls (driving_scene_ui.cpp): the game's
// driving panel for the chase camera `camera`, the reset button and its
// fader. Returns the reset button's canvas object.
eng::GameObject* BuildDrivingUi(eng::VehicleCamera* camera);

// Leaves a gameplay scene for the garage: time runs again, the menu's
// timed interstitials come back and the banner goes.
void ReturnToGarage();

}  // namespace game
