#pragma once
// The vehicle sandbox (--scene 97): the reference tractor on rolling
// farmland with a trolley hitched by code, a ramp, a 10 % slope, a kerb and
// scattered bales, the chase camera and the on-screen driving controls.
// Drive with the pedals on screen or the keyboard (arrows / WASD, Space
// handbrake, Q / E one-side drive, H horn, L lights, C camera). Once a
// second it logs how far the tractor is from where it started.

#include "platform/core/scene_manager.h"

namespace game {

inline constexpr int kTestDriveScene = 97;
eng::SceneBuild BuildTestDriveScene(eng::Scene& scene);

}  // namespace game
