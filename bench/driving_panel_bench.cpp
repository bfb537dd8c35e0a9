// Driving panel speed, printed as figures:
//   panel     the panel's own per-frame work: the read-outs (speedometer
//             needle and text, gear, wheelie gauge), the start button's
//             pulse, the steering wheel, the camera touch pad, the lamps
//             and the shortcuts, with the tractor's speed changing every
//             frame so the read-outs really change
//   latency   from a finger turning the on-screen wheel to the tractor's
//             steering input: frames until the tractor has it, and whether
//             the physics step of that frame already used it
// Headless: the real engine with the test drive's tractor and panel.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "driving/cam_touch_pad.h"
#include "driving/dashboard_lamps.h"
#include "driving/driving_shortcuts.h"
#include "driving/game_ui_manager.h"
#include "driving/steering_input.h"
#include "platform/app/app.h"
#include "platform/app/host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/vehiclephysics/reference_vehicles.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "scenes/driving_panel_ui.h"

namespace {

using Clock = std::chrono::steady_clock;
double Us(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

constexpr int kBenchScene = 221;

struct World {
  eng::VehicleController* car = nullptr;
  game::DrivingPanel panel;
};

}  // namespace

int main() {
  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("panel-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  eng::Paths::SetPersistentDataPath(dir.string());
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  eng::Application::SetHeadless(true);

  auto runtime = std::make_unique<eng::Runtime>();
  eng::AppOptions options;
  options.headless = true;
  auto host = eng::InstallEngineSystems(*runtime, options);
  World w;
  runtime->scenes().Register(kBenchScene, "PanelBench", [&w](eng::Scene&) -> eng::SceneBuild {
    auto* ground = eng::GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -1, 0});
    ground->AddComponent<eng::BoxCollider>()->SetSize({800, 2, 800});
    eng::ReferenceVehicleOptions o;
    o.sounds = false;
    w.car = eng::BuildReferenceTractor(o)->GetComponent<eng::VehicleController>();
    auto* camObj = eng::GameObject::Create("Main Camera");
    camObj->AddComponent<eng::Camera>();
    auto* chase = camObj->AddComponent<eng::VehicleCamera>();
    w.panel = game::BuildDrivingPanel(w.car, chase);
    co_return;
  });
  runtime->scenes().LoadSceneImmediate(kBenchScene);
  auto frame = [&] {
    host->PumpEvents();
    runtime->Frame(1.f / 60.f);
    host->EndFrame();
  };
  for (int i = 0; i < 10; ++i) frame();
  w.car->StartEngine();

  // ---- panel ----
  std::vector<eng::Component*> parts = {w.panel.manager.get(), w.panel.startButton.get(), w.panel.wheel.get(),
                                        w.panel.touchPad.get()};
  eng::GameObject* canvas = w.panel.canvas;
  parts.push_back(canvas->GetComponent<game::DashboardLamps>());
  parts.push_back(canvas->GetComponentInChildren<game::DrivingShortcuts>(true));
  std::vector<double> perFrame;
  for (int run = 0; run < 9; ++run) {
    const int frames = 5000;
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
      w.car->speed = 0.01f * float(f % 4000);  // a new number on the speedometer most frames
      w.car->currentGear = (f / 500) % 5;
      w.panel.wheel->steeringWheelAngle = 200.f;  // springing back: the picture turns every frame
      for (eng::Component* c : parts)
        if (c) c->Update();
    }
    perFrame.push_back(Us(t0, Clock::now()) / frames);
  }
  // The same with a new speed every frame and the UI's redraw of the
  // panel (the changed read-outs' glyphs are laid out again).
  std::vector<double> withUi;
  eng::ui::UiSystem* ui = eng::ui::UiSystem::Current();
  for (int run = 0; run < 5; ++run) {
    const int frames = 400;
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
      w.car->speed = 0.9f * float(f % 50);
      for (eng::Component* c : parts)
        if (c) c->Update();
      if (ui) ui->DrawAll();
    }
    withUi.push_back(Us(t0, Clock::now()) / frames);
  }
  std::printf("driving panel benchmark (headless, %zu components)\n", parts.size());
  std::printf("  panel     %.2f us per frame (median of 9 runs of 5000 frames; budget 100 us)\n", Median(perFrame));
  std::printf(
      "  panel+ui  %.1f us per frame with a new speed every frame and the UI's layout and redraw of the "
      "whole driving canvas (median of 5 runs of 400 frames)\n",
      Median(withUi));

  // ---- latency ----
  w.panel.wheel->steeringWheelAngle = 0;
  for (int i = 0; i < 5; ++i) frame();
  eng::vec2 c = w.panel.wheel->steeringWheelCenter;
  eng::Input::InjectPointerDown(11, c + eng::vec2(0, 60));
  frame();
  eng::Input::InjectPointerMove(11, c + eng::vec2(60, 0));
  int frames = 0;
  float steerBeforeStep = 0;
  while (frames < 10) {
    ++frames;
    frame();
    steerBeforeStep = w.car->steerInput;
    if (steerBeforeStep > 0.3f) break;  // a third of full lock: 90 of 270 degrees
  }
  // The physics step of that frame ran after the driving buttons' update;
  // the steering angle at the wheels has started to move towards the input.
  std::printf(
      "  latency   the tractor had the wheel's input (%.3f for a 90 degree turn) in frame %d of the touch, "
      "before that frame's physics step (which already turned the wheels %.1f degrees)\n",
      steerBeforeStep, frames, w.car->steerAngle);
  eng::Input::InjectPointerUp(11, c + eng::vec2(60, 0));
  frame();
  runtime.reset();
  eng::PrefsStore::Use(nullptr);
  std::filesystem::remove_all(dir);
  return 0;
}
