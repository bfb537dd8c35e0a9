#pragma once
// Routes pointers, keys and typed text to UI objects. Each pointer (the
// mouse, every finger) has its own state, so one finger can hold a pedal
// while another turns the steering wheel. A press goes to the topmost
// graphic that accepts taps, then up the hierarchy to the first component
// that handles it; the same object gets the release and, when the release
// is over it and no drag took over, the click. Moving a pressed pointer
// past the drag threshold starts a drag on the nearest drag handler (a
// scroll view takes the drag from the card button it started on).
//
// Real input (window host) and the automation script feed the same queue;
// the queue is processed at the start of the frame, before Update.

#include <deque>
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Graphic;

struct PointerEventData {
  int pointerId = 0;   // -1 the mouse, 0.. fingers
  vec2 position{0.f};  // screen pixels
  vec2 delta{0.f};     // since the previous event of this pointer
  vec2 pressPosition{0.f};
  vec2 scrollDelta{0.f};
  int clickCount = 0;
  double clickTime = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  Ref<GameObject> pointerEnter;     // the object under the pointer (hover)
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object hit by the press
  Ref<GameObject> pointerDrag;      // the drag handler
  Ref<GameObject> pointerCurrentRaycast;
  Ref<Graphic> hitGraphic;  // the graphic under the pointer
  bool used = false;
  void Use() { used = true; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData&) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData&) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData&) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData&) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData&) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData&) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData&) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData&) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// Keys the UI understands (text fields, dropdown lists).
enum class UiKey { Backspace, Delete, Return, Escape, Left, Right, Home, End, Tab, Up, Down };

// Keyboard input for the selected object (a focused text field).
class IKeyboardHandler {
 public:
  virtual ~IKeyboardHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKeyDown(UiKey key) = 0;
};

// One pointer or keyboard happening, queued by the input source.
struct UiInputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Scroll, Text, Key };
  Type type = Type::PointerMove;
  int pointerId = -1;
  vec2 position{0.f};
  vec2 scroll{0.f};
  std::string text;
  UiKey key = UiKey::Return;
};

class EventSystem final : public EngineSystem {
 public:
  static EventSystem* Current();  // of the current runtime, or null

  float pixelDragThreshold = 10.f;  // screen pixels
  float doubleClickTime = 0.3f;     // seconds

  // Queues an event for the next input phase.
  void Queue(UiInputEvent event) { queue_.push_back(std::move(event)); }
  // Handles one event now (tests and the queue).
  void Process(const UiInputEvent& event);
  // Shorthands for Process.
  void PointerDown(int id, vec2 position);
  void PointerMove(int id, vec2 position);
  void PointerUp(int id, vec2 position);
  void PointerCancel(int id);
  void Scroll(vec2 position, vec2 delta);
  void TextInput(const std::string& utf8);
  void KeyDown(UiKey key);

  void InputPhase() override;
  void OnSceneUnloading(Scene&) override;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);
  // True while some pointer is pressed on a UI object.
  bool IsPointerOverUi(int pointerId) const;
  bool anyPointerPressed() const;
  const PointerEventData* pointer(int id) const;
  // The input source may ask for the platform's text entry (SDL text input)
  // while a text field is focused.
  bool wantsTextInput() const { return wantsText_; }
  void SetWantsTextInput(bool on) { wantsText_ = on; }

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool seen = false;          // has a position
    Ref<GameObject> lastPress;  // for double taps
  };
  void UpdateHover(PointerEventData& data, GameObject* hit);
  // Turns this frame's Input state (touches, mouse, keys, text) into events.
  void ReadInput();
  vec2 lastMouse_{-1.f};
  std::map<int, PointerState> pointers_;
  std::deque<UiInputEvent> queue_;
  Ref<GameObject> selected_;
  bool wantsText_ = false;
};

// Event delivery helpers, also for game components that forward events.
namespace events {
// First object from `go` upwards with an active, enabled component of type H.
template <class H>
GameObject* GetEventHandler(GameObject* go);
template <class H, class Fn>
bool Execute(GameObject* go, Fn&& fn);
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn);
}  // namespace events

}  // namespace eng::ui

#include "platform/ui/event_system_inl.h"
