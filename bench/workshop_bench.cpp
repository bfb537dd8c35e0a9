// Workshop speed, printed as figures:
//   pick    one drag step on the colour picker to the repainted rim
//           material (the picker's sampling plus the garage's preview), and
//           how many frames after the finger's event the tractor shows it
//   decal   the menu's frame time while a 1024 x 1024 decal picture loads
//           off the main thread, against the same frames with nothing
//           loading
// Headless by default; `--window` opens a real window (run it under Xvfb:
// xvfb-run -a -s "-screen 0 1280x720x24" build/bench/workshop_bench --window).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "garage/menu_manager.h"
#include "garage/ui_color_picker.h"
#include "platform/app/app.h"
#include "platform/app/host.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content/game_content.h"
#include "scenes/menu_scene.h"
#include "vehicle/vehicle_profile.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
// CPU time of the calling (main) thread: the game's own cost, whatever
// else the machine is running.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

constexpr int kBenchScene = 221;

struct Bench {
  std::unique_ptr<eng::Runtime> runtime;
  std::unique_ptr<eng::Host> host;
  double Frame() {
    const auto t0 = Clock::now();
    host->PumpEvents();
    runtime->Frame(1.f / 60.f);
    host->EndFrame();
    return Ms(t0, Clock::now());
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--window")) window = true;

  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  const auto dir =
      std::filesystem::temp_directory_path() / ("workshop-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  eng::Paths::SetPersistentDataPath(dir.string());
  if (eng::Paths::contentPath().empty()) eng::Paths::SetContentPath(TRACTOR_SOURCE_CONTENT_DIR);
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  eng::Application::SetHeadless(!window);

  Bench b;
  b.runtime = std::make_unique<eng::Runtime>();
  eng::AppOptions options;
  options.headless = !window;
  b.host = eng::InstallEngineSystems(*b.runtime, options);
  if (!b.host) {
    std::fprintf(stderr, "no window (run under xvfb-run, or drop --window)\n");
    return 1;
  }
  game::GameContent content;
  content.Load(eng::Paths::contentPath());
  content.Publish();
  game::GarageContent garage{content.vehicleList(), content.driverTemplate()};
  if (!garage.vehicleList || garage.vehicleList->vehicleTemplates.empty()) {
    std::fprintf(stderr, "no shipped tractors in %s\n", eng::Paths::contentPath().c_str());
    return 1;
  }
  b.runtime->scenes().Register(kBenchScene, "WorkshopBench", [&garage](eng::Scene&) -> eng::SceneBuild {
    game::BuildGarage(garage);
    co_return;
  });
  b.runtime->scenes().LoadSceneImmediate(kBenchScene);
  for (int i = 0; i < 5; ++i) b.Frame();
  auto* menu = b.runtime->FindFirst<game::MenuManager>(true);
  game::VehicleProfile* tractor = menu ? menu->CurrentVehicle() : nullptr;
  if (!menu || !tractor || !menu->colorPicker || tractor->wheelMaterials.empty()) {
    std::fprintf(stderr, "the garage has no picker or the tractor no rim materials\n");
    return 1;
  }
  std::printf("workshop benchmark (%s)\n", window ? "window" : "headless");

  // ---- pick ----
  menu->ChangeScreen(6);  // rim paint
  for (int i = 0; i < 3; ++i) b.Frame();
  game::UIColorPicker* picker = menu->colorPicker.get();
  if (picker->hsvImgSize.x <= 0 || picker->hsvImgSize.y <= 0) {
    std::fprintf(stderr, "the picker has no size on screen\n");
    return 1;
  }
  const auto& rim = tractor->wheelMaterials[0];
  eng::ui::PointerEventData e;
  constexpr int kDrags = 20000;
  std::vector<double> perDrag;
  for (int round = 0; round < 10; ++round) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kDrags / 10; ++i) {
      const float f = static_cast<float>(i % 97) / 96.f;
      e.position = {picker->markerLimitX.x + f * picker->hsvImgSize.x,
                    picker->marketLimitY.x + (1.f - f) * picker->hsvImgSize.y};
      picker->OnDrag(e);
    }
    perDrag.push_back(Ms(t0, Clock::now()) * 1000.0 / (kDrags / 10));
  }
  const bool followed = rim->GetColor("_Color") == picker->color && picker->color != eng::vec4(1, 0, 0, 1);
  std::printf("picker drag step to the repainted rim material%s", followed ? "" : " (NOT REPAINTED)");
  std::printf(": median %.2f us (max of 10 rounds %.2f us; budget 100 us)\n", Median(perDrag), Max(perDrag));

  // A real press through the input queue: the colour is on the material
  // before the frame that took the press is drawn.
  const eng::vec2 at{picker->markerLimitX.x + 0.66f * picker->hsvImgSize.x,
                     picker->marketLimitY.x + 0.5f * picker->hsvImgSize.y};
  eng::Input::InjectPointerDown(0, at);
  b.Frame();
  const bool sameFrame = rim->GetColor("_Color") == picker->color;
  eng::Input::InjectPointerUp(0, at);
  b.Frame();
  std::printf("press to repainted tractor: %s\n",
              sameFrame ? "the rims show the colour in the frame that took the press (0 frames later)"
                        : "NOT shown in the frame that took the press");

  // ---- card pictures after a paint purchase ----
  menu->ChangeScreen(6);
  picker->color = {0.2f, 0.4f, 0.9f, 1};
  picker->onColorChange.Invoke();
  menu->PaintConfirm();
  menu->ChangeScreen(1);
  const int passes = menu->cardPicturePaintPasses;
  const auto r0 = Clock::now();
  menu->ChangeScreen(21);  // the rim list opens with the new paint on its pictures
  const double retake = Ms(r0, Clock::now());
  const auto r1 = Clock::now();
  menu->ChangeScreen(1);
  menu->ChangeScreen(21);  // and again, nothing to retake
  const double again = Ms(r1, Clock::now());
  std::printf("rim list after a paint purchase: %.1f ms (pictures taken again: %s); opened again: %.2f ms\n", retake,
              menu->cardPicturePaintPasses > passes ? "yes" : "no", again);

  // ---- decal ----
  // The picture goes on the bumper decal, shown on screen, so the frames
  // measured include the one that uploads it.
  menu->ChangeScreen(0);
  tractor->PreviewBumper(1);
  tractor->PreviewFrontBumperDecal(1);
  const int side = 1024;
  auto picture = eng::Texture::Create(side, side);
  std::mt19937 rng(7);
  for (auto& px : picture->mutablePixels()) px = static_cast<uint8_t>(rng());  // noise: no easy compression
  std::filesystem::create_directories(dir / "Decals");
  const std::string path = (dir / "Decals" / "frontBumperTex.png").string();
  picture->SavePNG(path);
  const auto bytes = std::filesystem::file_size(path);
  // Idle and loading frames taken in turns, so the machine's other load
  // falls on both alike; wall time and the main thread's own CPU time.
  std::vector<double> idleWall, loadWall, idleCpu, loadCpu, loadMs, drawWall, drawCpu;
  bool applied = true;
  for (int run = 0; run < 5; ++run) {
    menu->frontBumperMat->SetMainTexture(nullptr);
    for (int i = 0; i < 30; ++i) {
      const double c0 = ThreadCpuMs();
      idleWall.push_back(b.Frame());
      idleCpu.push_back(ThreadCpuMs() - c0);
    }
    const auto t0 = Clock::now();
    menu->StartRoutine(menu->GetFrontBumperTex(path));
    for (int frames = 0; frames < 6000; ++frames) {
      const bool done = menu->decalPicturesLoading == 0;
      const double c0 = ThreadCpuMs();
      loadWall.push_back(b.Frame());
      loadCpu.push_back(ThreadCpuMs() - c0);
      if (done) {  // the frame after the picture arrived draws it
        drawWall.push_back(loadWall.back());
        drawCpu.push_back(loadCpu.back());
        break;
      }
    }
    loadMs.push_back(Ms(t0, Clock::now()));
    auto tex = menu->frontBumperMat->mainTexture();
    applied = applied && tex && tex->width() == side;
  }
  std::printf("decal picture %dx%d (%.1f MB PNG), 5 loads: median %.0f ms each, %s\n", side, side,
              static_cast<double>(bytes) / (1024.0 * 1024.0), Median(loadMs),
              applied ? "applied to the front bumper decal on screen" : "NOT applied");
  std::printf("menu frame, wall time: idle median %.2f ms (max %.2f); while loading median %.2f ms (max %.2f)\n",
              Median(idleWall), Max(idleWall), Median(loadWall), Max(loadWall));
  std::printf(
      "menu frame, main-thread CPU: idle median %.2f ms (max %.2f); while loading median %.2f ms "
      "(max %.2f); rise of the median %.2f ms (budget 2 ms)\n",
      Median(idleCpu), Max(idleCpu), Median(loadCpu), Max(loadCpu), Median(loadCpu) - Median(idleCpu));
  std::printf(
      "the frame that first draws the picture: wall median %.2f ms (max %.2f), main-thread CPU median %.2f ms\n",
      Median(drawWall), Max(drawWall), Median(drawCpu));
  std::filesystem::remove_all(dir);
  return 0;
}
