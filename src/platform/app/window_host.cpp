/*
 * Runs the game in an SDL window with an OpenGL context, turning SDL's event queue into Input
 * calls and pacing the frames. Create brings up SDL, window and context in that order, and the
 * destructor takes them down in reverse. Within a frame, PumpEvents delivers input, NextFrameDelta
 * stamps the start time, and EndFrame presents and then waits out what is left of the frame's
 * budget, measured from that stamp. Screen holds the shared size and full-screen state: events
 * write it, while pointer conversion and screenshots read it. Open controllers and finger numbers
 * live in function-local statics, outside the host object.
 */
#include "platform/app/window_host.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/frame_stats.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_state.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace eng {
namespace {

// The counter starts at an arbitrary point, so only the difference between two readings means
// anything.
double Seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// Letters, digits and F-keys are mapped by offset, which needs KeyCode to list each of those runs
// without gaps in SDL's order: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. Keys with no
// counterpart give None, which PumpEvents still passes on to Input.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // the phone's back key arrives as AC_BACK
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    default:
      return KeyCode::None;
  }
}

// Face buttons are renamed by their place on the pad, A being the bottom one. Count stands for "no
// such button", and PumpEvents drops the event when it gets it.
GamepadButton MapButton(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return GamepadButton::Count;
  }
}

// Open controllers by instance id.
std::map<SDL_JoystickID, SDL_GameController*>& Pads() {
  // The map owns the handles: PumpEvents opens and closes them as devices come and go, and the
  // host's destructor closes whatever is left.
  static std::map<SDL_JoystickID, SDL_GameController*> pads;
  return pads;
}

// Finger ids from SDL are large and per device; the game sees small ones.
int FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool release) {
  // Keyed by device and finger together, so equal finger ids on two touch devices stay apart. An
  // entry lasts from a finger's first event to its release.
  static std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> slots;
  auto key = std::make_pair(touch, finger);
  auto it = slots.find(key);
  int id;
  if (it != slots.end()) {
    id = it->second;
  } else {
    id = 0;
    // Finds the lowest number not in use. With 0 and 2 held, 0 is taken, 1 is free, and the break
    // leaves before ++id can step past it.
    for (bool taken = true; taken; ++id) {
      taken = false;
      for (auto& [k, v] : slots) taken |= (v == id);
      if (!taken) break;
    }
    slots[key] = id;
  }
  // Freed only after the number was looked up, so the release event still carries the finger's own
  // id; the next new finger may then reuse it.
  if (release) slots.erase(key);
  return id;
}

}  // namespace

// The host is built only once both window and context exist, so the window and context failures
// before that point undo the earlier steps by hand instead of relying on the destructor.
std::unique_ptr<WindowHost> WindowHost::Create(const AppOptions& options) {
  // Mesa's GL thread: the GL calls are queued and run on a driver thread,
  // which with a software rasteriser takes the vertex work and draw-call
  // overhead off the game's main thread (one frame of that is several
  // milliseconds). The driver reads it when the display opens, so before
  // SDL does. Other drivers ignore it; TRACTOR_GL_THREAD=0 (or a
  // mesa_glthread of the user's own) decides otherwise.
  if (const char* e = std::getenv("TRACTOR_GL_THREAD"); !e || std::string(e) != "0") setenv("mesa_glthread", "true", 0);
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touches arrive as touches only
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("could not open a window (") + SDL_GetError() +
               "); run with --headless where there is no display");
    return nullptr;
  }
  // SDL applies these attributes when it creates the window and context, so they must be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // With ALLOW_HIGHDPI the drawable can have more pixels than the window has points, which is why
  // the two sizes are queried separately below and pointer positions are scaled.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w =
      SDL_CreateWindow("Tractor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w) {
    Log::Error(std::string("could not open a window (") + SDL_GetError() + ")");
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    Log::Error(std::string("could not create an OpenGL 3.3 context (") + SDL_GetError() +
               "); the graphics driver needs OpenGL 3.3");
    SDL_DestroyWindow(w);
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<WindowHost> host(new WindowHost());
  host->window_ = w;
  host->context_ = ctx;
  SDL_GL_MakeCurrent(w, ctx);
  host->uncapped_ = host->uncapped_ || options.uncapped;
  // The swap interval is requested only when vsync is wanted, and vsync_ records whether the
  // driver accepted it. When it did not, EndFrame falls back to sleeping.
  host->vsync_ = !host->uncapped_ && QualitySettings::vSyncCount > 0 && SDL_GL_SetSwapInterval(1) == 0;
  if (!host->vsync_) SDL_GL_SetSwapInterval(0);
  gl::SetContextReady(true);
  // Unset, empty, or starting with '0' means no statistics. The modes are found as substrings, so
  // one value can switch on both.
  if (const char* e = std::getenv("TRACTOR_FRAME_STATS"); e && *e && *e != '0') {
    const std::string mode = e;
    host->stats_ = std::make_unique<FrameStats>(mode.find("phases") != std::string::npos);
    // The swap interval was already chosen above; EndFrame notices that vsync is no longer wanted
    // and turns it off after the first swap.
    if (mode.find("uncapped") != std::string::npos) host->uncapped_ = true;
  }
  // Must match the window's real state before the first PumpEvents, which compares the two and
  // would otherwise switch the window to whatever Screen says.
  Screen::SetFullScreen(options.fullscreen);
  host->UpdateScreenSize();
  Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return host;
}

WindowHost::~WindowHost() {
  if (stats_) stats_->PrintWholeRun();
  // Objects still alive after this (the scene, the renderer) must not touch GL any more.
  gl::SetContextReady(false);
  // Controllers are closed while SDL is still running, then the context goes before the window it
  // was made for, and SDL_Quit comes last.
  for (auto& [id, pad] : Pads()) SDL_GameControllerClose(pad);
  Pads().clear();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_Quit();
}

// Screen gets its size in drawable pixels, not window points, and SetSize is called only on a real
// change.
void WindowHost::UpdateScreenSize() {
  auto* w = static_cast<SDL_Window*>(window_);
  int dw = 0, dh = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  SDL_GetWindowSize(w, &ww, &wh);
  if (dw != Screen::width() || dh != Screen::height()) Screen::SetSize(dw, dh);
  // The reported DPI is scaled by pixels per point: 96 DPI with a 2560 pixel drawable in a 1280
  // point window gives 192. If the query fails or reports 0, Screen keeps its earlier value.
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    Screen::SetDpi(ddpi * (ww > 0 ? float(dw) / ww : 1.f));
}

// Changes the window and Screen's flag together so PumpEvents sees no mismatch to correct, and
// refreshes the size at once instead of waiting for the resize event.
void WindowHost::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Screen::SetFullScreen(on);
  UpdateScreenSize();
}

// Applies what the game asked for through Screen and Input first, then drains the event queue.
// Returns false as soon as a quit event is met, leaving later events unread.
bool WindowHost::PumpEvents() {
  auto* win = static_cast<SDL_Window*>(window_);
  int ww = 1, wh = 1;
  SDL_GetWindowSize(win, &ww, &wh);
  // Window points (origin top left) to drawable pixels (origin bottom left).
  auto toPixels = [&](float x, float y) {
    // A 1280x720 window with a 2560x1440 drawable scales by 2, so point (100, 20) becomes pixel
    // (200, 1400). The max keeps a window of zero size from dividing by zero. The lambda captures
    // ww and wh by reference, so the resize case below can refresh them for later events in the
    // same pump.
    float sx = float(Screen::width()) / std::max(1, ww), sy = float(Screen::height()) / std::max(1, wh);
    return vec2(x * sx, (wh - y) * sy);
  };
  bool wantFull = Screen::fullScreen();
  bool isFull = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (wantFull != isFull) SetFullscreen(wantFull);
  // textInput_ remembers what SDL was last told, so text input is started or stopped only when the
  // game's wish changes.
  if (Input::textInputActive() != textInput_) {
    textInput_ = Input::textInputActive();
    if (textInput_)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          UpdateScreenSize();
          SDL_GetWindowSize(win, &ww, &wh);
        }
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        // These presses are handled here and not passed to the game, repeats included, so holding
        // the key toggles only once. The key-up case has no such filter.
        if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
          if (!e.key.repeat) SetFullscreen(!Screen::fullScreen());
          break;
        }
        if (k == SDLK_F12) {
          // Only noted here; EndFrame takes the picture once the frame has been drawn.
          screenshotRequested_ = screenshotRequested_ || !e.key.repeat;
          break;
        }
        // The system's key repeat is dropped, so one hold is one key-down for the game.
        if (!e.key.repeat) Input::InjectKeyDown(MapKey(k));
        break;
      }
      case SDL_KEYUP:
        Input::InjectKeyUp(MapKey(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        Input::InjectText(e.text.text);
        break;
      case SDL_MOUSEMOTION: {
        // Mouse events that SDL derives from touches are skipped, since the finger cases already
        // deliver the same contact.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        vec2 p = toPixels(float(e.motion.x), float(e.motion.y));
        Input::InjectMouseMove(p);
        // The mouse acts as a finger only while the left button is held, because a finger has no
        // hover; plain movement goes to InjectMouseMove alone.
        if (e.motion.state & SDL_BUTTON_LMASK) Input::InjectPointerMove(Input::kMousePointerId, p);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        vec2 p = toPixels(float(e.button.x), float(e.button.y));
        // SDL numbers the buttons left, middle, right; Input is given 0 for left, 1 for right and
        // 2 for middle. Other buttons become -1 and are ignored.
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (b >= 0) Input::InjectMouseButton(b, down, p);
        // The left button is reported twice: as a mouse button above, and here as a touch under
        // the mouse's own pointer id.
        if (b == 0) {
          if (down)
            Input::InjectPointerDown(Input::kMousePointerId, p, true);
          else
            Input::InjectPointerUp(Input::kMousePointerId, p);
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        Input::InjectScroll(e.wheel.preciseY);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are 0..1 of the window, top left origin.
        vec2 p(e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height());
        int id = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERUP);
        if (e.type == SDL_FINGERDOWN)
          Input::InjectPointerDown(id, p);
        else if (e.type == SDL_FINGERMOTION)
          Input::InjectPointerMove(id, p);
        else
          Input::InjectPointerUp(id, p);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // In an added event `which` is a device index, but in the removed, axis and button events
        // it is an instance id, so the map is keyed by the id read from the opened pad.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          Pads()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
          Input::InjectGamepadConnected(true);
          Log::Info(std::string("game controller connected: ") + SDL_GameControllerName(pad));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = Pads().find(e.cdevice.which);
        if (it != Pads().end()) {
          SDL_GameControllerClose(it->second);
          Pads().erase(it);
        }
        // Input hears of a disconnect only when the last pad has gone. Axis and button events are
        // passed on without saying which pad sent them, so several pads act as one.
        if (Pads().empty()) Input::InjectGamepadConnected(false);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        // Raw values run from -32768 to 32767, so full negative would come out slightly below -1
        // without the clamp.
        float v = std::max(-1.f, e.caxis.value / 32767.f);
        GamepadAxis a = GamepadAxis::Count;
        switch (e.caxis.axis) {
          case SDL_CONTROLLER_AXIS_LEFTX:
            a = GamepadAxis::LeftX;
            break;
          case SDL_CONTROLLER_AXIS_LEFTY:
            a = GamepadAxis::LeftY;
            v = -v;
            break;  // up is positive
          case SDL_CONTROLLER_AXIS_RIGHTX:
            a = GamepadAxis::RightX;
            break;
          case SDL_CONTROLLER_AXIS_RIGHTY:
            a = GamepadAxis::RightY;
            v = -v;
            break;
          case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            a = GamepadAxis::LeftTrigger;
            break;
          case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            a = GamepadAxis::RightTrigger;
            break;
          default:
            break;
        }
        // A small dead zone so a resting stick reads 0.
        if (std::abs(v) < 0.08f) v = 0;
        // Axes without a mapping still hold Count and are dropped. Values outside the dead zone
        // are not rescaled, so the smallest non-zero reading is about 0.08.
        if (a != GamepadAxis::Count) Input::InjectGamepadAxis(a, v);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b = MapButton(e.cbutton.button);
        if (b != GamepadButton::Count) Input::InjectGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

// The first frame has no predecessor and reports 1/60 s. Later deltas are held between 0.1 ms and
// 0.25 s: after a 3 s stall the game sees 0.25, and the rest is never made up because lastFrame_
// moves to the true time.
float WindowHost::NextFrameDelta() {
  double now = Seconds();
  frameStart_ = now;
  if (first_) {
    first_ = false;
    lastFrame_ = now;
    return 1.f / 60.f;
  }
  double dt = now - lastFrame_;
  lastFrame_ = now;
  return static_cast<float>(std::clamp(dt, 1e-4, 0.25));
}

void WindowHost::EndFrame() {
  // Must come before the swap, after which the back buffer's contents are undefined.
  if (screenshotRequested_) {
    screenshotRequested_ = false;
    SavePlayerScreenshot();
  }
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
  // The renderer hands the frame's 3D to the rasteriser now, to be shown next frame.
  if (RenderSystem* r = RenderSystem::Current()) r->AfterPresent();
  // Sampled before the limiter sleeps, so the span from frameStart_ to this moment leaves that
  // wait out.
  if (stats_) stats_->Add(Seconds(), frameStart_);
  // Honour the frame-rate target when the swap does not pace us. Uncapped
  // runs ignore both without touching the player's settings, so a
  // measurement shows the headroom above the target.
  bool wantVsync = !uncapped_ && QualitySettings::vSyncCount > 0;
  // Follows settings changed during play. If the driver refuses vsync, vsync_ stays false, the
  // limiter below takes over, and the request is repeated next frame.
  if (wantVsync != vsync_) vsync_ = SDL_GL_SetSwapInterval(wantVsync ? 1 : 0) == 0 && wantVsync;
  int target = uncapped_ ? 0 : QualitySettings::targetFrameRate;
  // At a target of 60 the budget is about 16.7 ms; a frame that took 10 ms sleeps about 6.7 ms,
  // and one over budget does not sleep. A target of 0 or less means no limit.
  if (!vsync_ && target > 0) {
    double budget = 1.0 / target;
    double spent = Seconds() - frameStart_;
    if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
  }
}

// F12: the frame as the player sees it, into the data folder's
// "Screenshots", named by the local time so files sort and never clash
// within a second's worth of presses (a counter is added then).
void WindowHost::SavePlayerScreenshot() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(Paths::persistentDataPath()) / "Screenshots";
  // The error_code overloads keep file system trouble from throwing. A folder that could not be
  // made shows up as a failed save below.
  std::error_code ec;
  fs::create_directories(folder, ec);
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  fs::path file = folder / (std::string("tractor_") + stamp + ".png");
  // Tries the plain name, then _2, _3 and so on until one is free. A failed check counts as free,
  // so the loop ends there too.
  for (int n = 2; fs::exists(file, ec); ++n)
    file = folder / (std::string("tractor_") + stamp + "_" + std::to_string(n) + ".png");
  if (SaveScreenshot(file.string()))
    Log::Info("Screenshot saved to " + file.string());
  else
    Log::Error("Could not save a screenshot to " + file.string());
}

// Reads the window's back buffer at Screen's pixel size, so it has to run after drawing and before
// the swap. The framebuffer binding, read buffer and pack alignment stay as set here.
bool WindowHost::SaveScreenshot(const std::string& path) {
  const int w = Screen::width(), h = Screen::height();
  Texture shot(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // No padding between rows, so the pixels fill the buffer without gaps.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shot.mutablePixels().data());
  // The window has no use for alpha; make the file opaque.
  auto& px = shot.mutablePixels();
  // Alpha is the fourth byte of each RGBA pixel: indices 3, 7, 11 and so on.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return shot.SavePNG(path);
}

// Needs no host or earlier SDL_Init, and passes no parent window, so it can also report that
// Create failed.
bool ShowErrorWindow(const std::string& title, const std::string& message) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0) return true;
  Log::Error(std::string("no message window: ") + SDL_GetError());
  return false;
}

}  // namespace eng
