#pragma once
// The windowed host: an SDL2 window with a GL 3.3 core context (vsync,
// resizable, HiDPI-aware, F11 or Alt+Enter toggles full screen), input
// events fed to eng::Input (touch, mouse as touch, keys, game controllers,
// text), real frame times, the frame-rate target when vsync is off, and
// back-buffer screenshots. Only this file pair and the GL backend talk to
// SDL and GL.
//
// TRACTOR_FRAME_STATS=1 in the environment logs frame figures every two
// seconds and for the whole run at exit: frame time (median, 95th
// percentile, frames per second), the main thread's CPU time per frame, the
// CPU time of every thread (the software rasteriser's included), the
// renderer's main-thread render phase and its draw calls.
// TRACTOR_FRAME_STATS=phases also finishes and times each step of the
// frame on its own (no overlap with the rasteriser: slower, for study);
// TRACTOR_FRAME_STATS=uncapped ignores the frame-rate target (both: "phases,uncapped").
// TRACTOR_GL_THREAD=0 keeps Mesa's GL thread off (it is on by default).

#include <memory>
#include <string>

#include "platform/app/host.h"

namespace eng {

// A message window for an error that stops the game before it starts; false
// when none can be shown (no display).
bool ShowErrorWindow(const std::string& title, const std::string& message);
class FrameStats;

class WindowHost final : public Host {
 public:
  // Null (with an error log line naming the cause) when no window can be opened.
  static std::unique_ptr<WindowHost> Create(const AppOptions& options);
  ~WindowHost() override;

  bool PumpEvents() override;
  float NextFrameDelta() override;
  void EndFrame() override;
  bool SaveScreenshot(const std::string& path) override;

 private:
  WindowHost() = default;
  void UpdateScreenSize();
  void SetFullscreen(bool on);
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool vsync_ = false;
  bool uncapped_ = false;             // --uncapped or TRACTOR_FRAME_STATS=uncapped
  bool screenshotRequested_ = false;  // F12, saved at the end of the frame
  void SavePlayerScreenshot();
  bool textInput_ = false;
  double lastFrame_ = 0, frameStart_ = 0;
  bool first_ = true;
  std::unique_ptr<FrameStats> stats_;  // TRACTOR_FRAME_STATS
};

}  // namespace eng
