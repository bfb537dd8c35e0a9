/*
 * Serves the game clock from the current Runtime's TimeState. During a fixed step deltaTime() and
 * time() switch to the fixed values, so the same game code works in both kinds of update.
 */
#include "platform/core/time.h"

#include "platform/core/runtime.h"

namespace eng {
namespace {
TimeState& T() { return Runtime::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
// Subtracted as doubles before narrowing to float, so small differences stay precise late in a
// long session.
float Time::timeSinceLevelLoad() { return static_cast<float>(T().time - T().levelLoadTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
uint64_t Time::frameCount() { return T().frameCount; }

}  // namespace eng
