#pragma once
// What drives frames: a real window (SDL, GL) or the headless loop. The
// windowed host lives with the renderer; the headless one is below.

#include <memory>

#include "platform/app/app_options.h"

namespace eng {

class Runtime;

class Host {
 public:
  virtual ~Host() = default;
  // Processes window and input events; false once the user closed the window.
  virtual bool PumpEvents() = 0;
  // Seconds to feed the next frame.
  virtual float NextFrameDelta() = 0;
  // Called after each frame (buffer swap, frame pacing).
  virtual void EndFrame() {}
  virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }
};

// Fixed 60 Hz frames, as fast as the machine runs them.
class HeadlessHost final : public Host {
 public:
  bool PumpEvents() override { return true; }
  float NextFrameDelta() override { return 1.f / 60.f; }
};

// Adds the engine systems (renderer, audio, physics, input, UI) to the
// runtime, windowed or null per the options, and returns the host that
// drives the frames. Implemented in systems.cpp, one line per service.
std::unique_ptr<Host> InstallEngineSystems(Runtime& runtime, const AppOptions& options);

}  // namespace eng
