#pragma once
// The vehicle sandbox (--scene 97): the reference tractor on rolling
// farmland with a trolley hitched by code, a ramp, a 10 % slope, a kerb and
// scattered bales, the chase camera and the game's driving panel. Drive
// with the panel or the keyboard (arrows / WASD, Space handbrake, Z / X
// one-side drive, H horn, L lights, Q / E indicators, C camera, P pause,
// Enter engine). Once a second it logs how far the tractor is from where
// it started and its heading.

#include "platform/core/scene_manager.h"

namespace game {

inline constexpr int kTestDriveScene = 97;
eng::SceneBuild BuildTestDriveScene(eng::Scene& scene);

}  // namespace game
