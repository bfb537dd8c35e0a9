#pragma once
// Game clock of the running frame. deltaTime is scaled by timeScale (0 freezes
// game time and scaled waits); the unscaled and real values are not.

#include <cstdint>

namespace eng {

struct TimeState {
  float deltaTime = 0;          // scaled seconds of this frame (fixedDeltaTime inside a physics step)
  float unscaledDeltaTime = 0;  // seconds of this frame, unscaled
  float timeScale = 1;
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double levelLoadTime = 0;  // `time` when the active scene was loaded
  double fixedTime = 0;
  uint64_t frameCount = 0;
  float fixedDeltaTime = 0.02f;
  float fixedStepFraction = 0;         // game time past the last physics step, in steps (0..1)
  float maximumDeltaTime = 1.f / 3.f;  // a long hitch never feeds more than this into game time
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeSinceLevelLoad();
  static float fixedDeltaTime();
  static uint64_t frameCount();
};

}  // namespace eng
