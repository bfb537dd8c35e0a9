#include <cstdio>

#include "platform/ads/ads_sdk.h"
#include "platform/app/host.h"
#include "platform/app/script_player.h"
#include "platform/app/window_host.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/text/text_rasterizer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"

namespace eng {

// Each engine service adds its system here, in frame order (input before
// the UI, the renderer before the UI overlay). Keep one block per service.
std::unique_ptr<Host> InstallEngineSystems(Runtime& runtime, const AppOptions& options) {
  // Input first: its phase applies the frame's events before any UI handler reads them.
  Input::Reset();
  runtime.AddSystem<InputSystem>();

  // Window and renderer: a real SDL window with GL, or the null renderer headless.
  std::unique_ptr<Host> host;
  if (options.headless) {
    Screen::SetSize(options.width, options.height);
    host = std::make_unique<HeadlessHost>();
    runtime.AddSystem<NullRenderSystem>();
  } else {
    std::unique_ptr<WindowHost> window = WindowHost::Create(options);
    if (!window) return nullptr;
    AddGlRenderSystem(runtime);
    host = std::move(window);
  }

  // Audio: OpenAL Soft, or the silent null backend headless, in tests and
  // when no output device opens (logged once). Also the clip and mixer loaders.
  InstallAudioSystem(runtime, options.headless);

  // Physics: one Bullet world per scene, stepped in the fixed 0.02 s phase.
  runtime.AddSystem<PhysicsSystem>();

  // Ads and consent: the simulated SDKs. Before the UI, so the work their
  // threads hand back runs at the start of the frame, ahead of input handlers.
  ads::InstallSimulatedSdks(runtime);

  // UI: the event system turns this frame's touches, keys and text into
  // widget events (input phase, after Input); the UI system lays out the
  // canvases and submits them to the overlay (render phase). World-space
  // text shapes through the same text engine (Hindi included).
  runtime.AddSystem<ui::EventSystem>();
  runtime.AddSystem<ui::UiSystem>();
  InstallShapingTextRasterizer();

  // Automation: --script plays its lines through the same input path as the
  // player; after the renderer, so its screenshots see the finished frame.
  if (!options.script.empty()) {
    std::string error;
    std::optional<Script> script = LoadScript(options.script, error);
    if (!script) {
      std::fprintf(stderr, "tractor: %s\n", error.c_str());
      return nullptr;
    }
    runtime.AddSystem<ScriptPlayer>(std::move(*script), host.get());
  }
  return host;
}

}  // namespace eng
