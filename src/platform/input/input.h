#pragma once
// What the player is doing with touch, mouse, keyboard and gamepad, as game
// code reads it during a frame. The window host feeds SDL events in; tests
// and the automation script inject the same events through the Inject*
// functions, so every path into the game is the same.
//
//   for (const eng::Touch& t : eng::Input::touches())
//     if (t.phase == eng::TouchPhase::Began) Press(t.position);   // pixels, origin bottom left
//   if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) Back();       // Escape is the device back key
//   float steer = eng::Input::GetGamepadAxis(eng::GamepadAxis::LeftX);
//   std::string typed = eng::Input::inputString();                  // text typed this frame (UTF-8)
//
// The mouse acts as a touch with fingerId kMousePointerId while its left
// button is down. Injected events queue up and are applied at the start of
// the next frame (InputSystem's input phase, before the UI handlers). A
// pointer that goes down and up before a frame has seen it still shows a
// Began frame and then an Ended frame, so a quick tap is never lost.
//
// Tests:  eng::Input::InjectPointerDown(0, {100, 200}); fixture.StepFrames(1);
//         eng::Input::InjectPointerUp(0, {100, 200});   fixture.StepFrames(1);
//         eng::Input::InjectText("Ramesh");  eng::Input::InjectKeyDown(eng::KeyCode::Return);

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  vec2 position{0};       // screen pixels, origin bottom left
  vec2 deltaPosition{0};  // since the last frame
  vec2 startPosition{0};  // where it went down
  TouchPhase phase = TouchPhase::Began;
  float duration = 0;  // seconds held (real time)
  bool isMouse = false;
};

enum class KeyCode {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  Count
};

enum class GamepadButton {
  South,
  East,
  West,
  North,  // A, B, X, Y on an Xbox pad
  Back,
  Start,
  Guide,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

class Input {
 public:
  static constexpr int kMousePointerId = -1;

  // Touches and the mouse-as-touch, in the order they went down.
  static const std::vector<Touch>& touches();
  static int touchCount();
  static Touch GetTouch(int index);  // a default Touch when out of range

  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  static bool anyKeyDown();
  static bool backPressed() { return GetKeyDown(KeyCode::Escape); }

  static vec2 mousePosition();             // pixels, origin bottom left, also while no button is down
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float mouseScrollDelta();  // wheel notches this frame, positive away from the player

  static bool gamepadConnected();
  static float GetGamepadAxis(GamepadAxis axis);  // sticks -1..1 (y up positive), triggers 0..1
  static bool GetGamepadButton(GamepadButton b);
  static bool GetGamepadButtonDown(GamepadButton b);

  // Text typed this frame (UTF-8) for focused input fields.
  static const std::string& inputString();
  // An input field asks for text (the host turns the platform's text input / on-screen keyboard on).
  static void SetTextInputActive(bool active);
  static bool textInputActive();

  // --- injection: host, tests, automation ---
  static void InjectPointerDown(int id, vec2 position, bool isMouse = false);
  static void InjectPointerMove(int id, vec2 position);
  static void InjectPointerUp(int id, vec2 position);
  static void InjectPointerCancel(int id);
  static void InjectMouseMove(vec2 position);                           // hover position without a button
  static void InjectMouseButton(int button, bool down, vec2 position);  // left also drives the mouse touch
  static void InjectScroll(float notches);
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  static void InjectKeyPress(KeyCode key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
  }
  static void InjectText(const std::string& utf8);
  static void InjectGamepadConnected(bool connected);
  static void InjectGamepadAxis(GamepadAxis axis, float value);
  static void InjectGamepadButton(GamepadButton b, bool down);

  // Applies queued events and advances phases; InputSystem calls it once per frame.
  static void BeginFrame(float dt);
  // Forgets everything (tests, scene-independent).
  static void Reset();
};

// Feeds Input at the start of every frame; add it before the UI system.
class InputSystem final : public EngineSystem {
 public:
  void InputPhase() override;
};

}  // namespace eng
