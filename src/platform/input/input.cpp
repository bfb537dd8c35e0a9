/*
 * Turns queued input events into the per-frame state that game code polls. The Inject functions
 * only append to a queue inside one shared State, so what they report reaches the getters at the
 * next BeginFrame. BeginFrame first ends last frame's edges, then applies the queue in order,
 * holding back an event that would put two edges of one input into a single frame. Between two
 * BeginFrame calls the polled touches, keys, buttons and axes stay the same, unless a reset wipes
 * them.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>

#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/input/virtual_axes.h"

namespace eng {
namespace {

enum class EvType {
  Down,
  Move,
  Up,
  Cancel,
  MouseMove,
  MouseButton,
  Scroll,
  KeyDown,
  KeyUp,
  Text,
  PadConnected,
  PadAxis,
  PadButton
};

// One record for all event types; which fields carry meaning depends on type, and the Inject
// functions leave the others at zero.
struct Event {
  EvType type;
  int id = 0;  // pointer id, key, button or axis
  vec2 pos{0};
  float value = 0;  // axis value, scroll, button state
  // Is isMouse for Down, pressed for MouseButton and PadButton, and connected for PadConnected.
  bool flag = false;
  std::string text;
};

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);
constexpr size_t kAxes = static_cast<size_t>(GamepadAxis::Count);

struct State {
  std::deque<Event> queue;
  std::vector<Touch> touches;
  std::array<bool, kKeys> key{}, keyDown{}, keyUp{};
  std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{};
  vec2 mousePos{0};
  float scroll = 0;
  bool pad = false;
  std::array<float, kAxes> axis{};
  std::array<bool, kButtons> button{}, buttonDown{};
  std::string text;
  bool textActive = false;
};
// Built on the first call, so it exists no matter which static initialisers run first.
State& S() {
  static State s;
  return s;
}
// Only the registration matters, not the bool. This reset drops textActive too, which Input::Reset
// keeps.
[[maybe_unused]] const bool kResetRegistered = ProcessState::AddReset("input", [] { S() = State{}; });

// Passes over finished touches because they stay listed until the next BeginFrame: after a
// repeated Down the list holds a canceled and a new touch with one id, and later events must reach
// the new one. The pointer can go stale once touches grows.
Touch* FindTouch(int id) {
  for (Touch& t : S().touches)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void Push(Event e) { S().queue.push_back(std::move(e)); }

}  // namespace

const std::vector<Touch>& Input::touches() { return S().touches; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) { return i >= 0 && i < touchCount() ? S().touches[i] : Touch{}; }

bool Input::GetKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().key[size_t(k)]; }
bool Input::GetKeyDown(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().keyDown[size_t(k)]; }
bool Input::GetKeyUp(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().keyUp[size_t(k)]; }
bool Input::anyKeyDown() {
  for (bool b : S().keyDown)
    if (b) return true;
  for (bool b : S().mouseDown)
    if (b) return true;
  return false;
}

vec2 Input::mousePosition() { return S().mousePos; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
float Input::mouseScrollDelta() { return S().scroll; }

bool Input::gamepadConnected() { return S().pad; }
float Input::GetGamepadAxis(GamepadAxis a) { return a < GamepadAxis::Count ? S().axis[size_t(a)] : 0.f; }
bool Input::GetGamepadButton(GamepadButton b) { return b < GamepadButton::Count && S().button[size_t(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return b < GamepadButton::Count && S().buttonDown[size_t(b)]; }

const std::string& Input::inputString() { return S().text; }
// Takes effect at once, without going through the queue.
void Input::SetTextInputActive(bool active) { S().textActive = active; }
bool Input::textInputActive() { return S().textActive; }

void Input::InjectPointerDown(int id, vec2 p, bool isMouse) { Push({EvType::Down, id, p, 0, isMouse, {}}); }
void Input::InjectPointerMove(int id, vec2 p) { Push({EvType::Move, id, p, 0, false, {}}); }
void Input::InjectPointerUp(int id, vec2 p) { Push({EvType::Up, id, p, 0, false, {}}); }
void Input::InjectPointerCancel(int id) { Push({EvType::Cancel, id, {}, 0, false, {}}); }
void Input::InjectMouseMove(vec2 p) { Push({EvType::MouseMove, 0, p, 0, false, {}}); }
void Input::InjectMouseButton(int b, bool down, vec2 p) { Push({EvType::MouseButton, b, p, 0, down, {}}); }
void Input::InjectScroll(float n) { Push({EvType::Scroll, 0, {}, n, false, {}}); }
void Input::InjectKeyDown(KeyCode k) { Push({EvType::KeyDown, static_cast<int>(k), {}, 0, false, {}}); }
void Input::InjectKeyUp(KeyCode k) { Push({EvType::KeyUp, static_cast<int>(k), {}, 0, false, {}}); }
void Input::InjectText(const std::string& t) { Push({EvType::Text, 0, {}, 0, false, t}); }
void Input::InjectGamepadConnected(bool c) { Push({EvType::PadConnected, 0, {}, 0, c, {}}); }
void Input::InjectGamepadAxis(GamepadAxis a, float v) {
  Push({EvType::PadAxis, static_cast<int>(a), {}, v, false, {}});
}
void Input::InjectGamepadButton(GamepadButton b, bool d) {
  Push({EvType::PadButton, static_cast<int>(b), {}, 0, d, {}});
}

void Input::BeginFrame(float dt) {
  State& s = S();
  // Last frame's edges end; finished touches leave; the rest hold still until an event moves them.
  s.touches.erase(
      std::remove_if(s.touches.begin(), s.touches.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      s.touches.end());
  // Runs before new events are applied, so a touch that begins in this call keeps duration 0 until
  // the next frame.
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = vec2(0);
    t.duration += dt;
  }
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.buttonDown.fill(false);
  s.scroll = 0;
  s.text.clear();

  // Apply queued events in order. An edge (down or up) that would hide
  // another edge of the same pointer, key or button in this frame waits for
  // the next frame, together with everything queued after it for that input.
  std::set<int> pointerEdge, keyEdge, mouseEdge, buttonEdge;
  // Ids whose remaining events must wait. With Down, Move, Up, Down queued for finger 0, this
  // frame applies Down and Move, the next one Up, and the third the last Down.
  std::set<int> pointerHeld, keyHeld, mouseHeld, buttonHeld;
  std::deque<Event> later;
  for (Event& e : s.queue) {
    switch (e.type) {
      case EvType::Down:
      case EvType::Up:
      case EvType::Cancel:
      case EvType::Move: {
        if (pointerHeld.count(e.id)) {
          later.push_back(e);
          break;
        }
        bool edge = e.type != EvType::Move;
        if (edge && pointerEdge.count(e.id)) {
          pointerHeld.insert(e.id);
          later.push_back(e);
          break;
        }
        Touch* t = FindTouch(e.id);
        if (e.type == EvType::Down) {
          if (t) t->phase = TouchPhase::Canceled;  // a repeated down replaces a stuck pointer
          Touch n;
          n.fingerId = e.id;
          n.position = n.startPosition = e.pos;
          n.phase = TouchPhase::Began;
          n.isMouse = e.flag;
          s.touches.push_back(n);
        } else if (t) {
          // A Cancel event carries no position; its zero pos would throw the touch to the origin.
          if (e.type != EvType::Cancel) {
            // Sums over the frame: moves from x 10 to 13 to 17 give 3 + 4 = 7.
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
          }
          if (e.type == EvType::Move) {
            // A touch that began this frame stays Began even if it also moved, so the press is not
            // hidden.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
          } else {
            t->phase = e.type == EvType::Up ? TouchPhase::Ended : TouchPhase::Canceled;
          }
        }
        // Counts even when no live touch matched, so a Down queued behind a stray Up waits a
        // frame.
        if (edge) pointerEdge.insert(e.id);
        break;
      }
      case EvType::MouseMove:
        s.mousePos = e.pos;
        break;
      case EvType::MouseButton: {
        int b = e.id;
        if (b < 0 || b > 2) break;
        if (mouseHeld.count(b) || mouseEdge.count(b)) {
          mouseHeld.insert(b);
          later.push_back(e);
          break;
        }
        s.mousePos = e.pos;
        if (e.flag != s.mouse[b]) {
          s.mouse[b] = e.flag;
          (e.flag ? s.mouseDown : s.mouseUp)[b] = true;
          mouseEdge.insert(b);
        }
        break;
      }
      case EvType::Scroll:
        s.scroll += e.value;
        break;
      case EvType::KeyDown:
      case EvType::KeyUp: {
        int k = e.id;
        if (k <= 0 || k >= static_cast<int>(kKeys)) break;
        if (keyHeld.count(k) || keyEdge.count(k)) {
          keyHeld.insert(k);
          later.push_back(e);
          break;
        }
        bool down = e.type == EvType::KeyDown;
        // A KeyDown for a key already held changes nothing, so GetKeyDown is true for one frame
        // per press.
        if (down != s.key[k]) {
          s.key[k] = down;
          (down ? s.keyDown : s.keyUp)[k] = true;
          keyEdge.insert(k);
        }
        break;
      }
      case EvType::Text:
        s.text += e.text;
        break;
      case EvType::PadConnected:
        s.pad = e.flag;
        // Without this, a button held at the moment of unplugging would stay held.
        if (!e.flag) {
          s.axis.fill(0);
          s.button.fill(false);
        }
        break;
      case EvType::PadAxis:
        if (e.id >= 0 && e.id < static_cast<int>(kAxes)) s.axis[e.id] = std::clamp(e.value, -1.f, 1.f);
        break;
      case EvType::PadButton: {
        int b = e.id;
        if (b < 0 || b >= static_cast<int>(kButtons)) break;
        if (buttonHeld.count(b) || buttonEdge.count(b)) {
          buttonHeld.insert(b);
          later.push_back(e);
          break;
        }
        if (e.flag != s.button[b]) {
          s.button[b] = e.flag;
          // A release sets no flag to poll, yet it is still an edge below: a press queued behind
          // it waits, so the button reads as released for one frame.
          if (e.flag) s.buttonDown[b] = true;
          buttonEdge.insert(b);
        }
        break;
      }
    }
  }
  // The held-back events keep their order and run ahead of whatever is injected before the next
  // frame.
  s.queue = std::move(later);
}

void Input::Reset() {
  // An input field's request for text outlives the reset; queued events do not.
  bool active = S().textActive;
  S() = State{};
  S().textActive = active;
  VirtualAxes::Reset();
}

// Touch durations count real seconds, hence the unscaled delta.
void InputSystem::InputPhase() { Input::BeginFrame(Time::unscaledDeltaTime()); }

}  // namespace eng
