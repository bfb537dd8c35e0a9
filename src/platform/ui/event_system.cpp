/*
 * Turns input into calls on UI components. InputPhase first delivers the frame's real input
 * directly through ReadInput, then the events waiting in queue_ through Process; both end in the
 * same PointerDown, PointerMove, PointerUp, Scroll, TextInput and KeyDown methods. A press
 * raycasts and stores its press and drag targets in the pointer's entry in pointers_, moves may
 * turn it into a drag, and the release uses those stored targets to finish it. Keys and text
 * ignore the pointers and go to selected_.
 */
#include "platform/ui/event_system.h"

#include <glm/gtx/norm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace eng::ui {

EventSystem* EventSystem::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().GetSystem<EventSystem>() : nullptr;
}

namespace {
struct KeyMap {
  KeyCode code;
  UiKey key;
};
// Keys missing from this table do not reach KeyDown from real input.
const KeyMap kKeys[] = {
    {KeyCode::Backspace, UiKey::Backspace}, {KeyCode::Delete, UiKey::Delete},  {KeyCode::Return, UiKey::Return},
    {KeyCode::Escape, UiKey::Escape},       {KeyCode::LeftArrow, UiKey::Left}, {KeyCode::RightArrow, UiKey::Right},
    {KeyCode::Home, UiKey::Home},           {KeyCode::End, UiKey::End},        {KeyCode::Tab, UiKey::Tab},
    {KeyCode::UpArrow, UiKey::Up},          {KeyCode::DownArrow, UiKey::Down},
};
}  // namespace

void EventSystem::ReadInput() {
  // Touches (and the mouse while its button is down) in the order they went down.
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        PointerDown(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        PointerMove(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        PointerUp(t.fingerId, t.position);
        break;
      case TouchPhase::Canceled:
        PointerCancel(t.fingerId);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  // Hover for the mouse without a button down.
  vec2 mouse = Input::mousePosition();
  // With the button down the mouse already arrives as a touch above, so a hover move here would
  // deliver the same motion twice. lastMouse_ is still updated, so the release does not cause a
  // stale move.
  if (mouse != lastMouse_) {
    lastMouse_ = mouse;
    if (!Input::GetMouseButton(0)) PointerMove(Input::kMousePointerId, mouse);
  }
  if (float notches = Input::mouseScrollDelta(); notches != 0) Scroll(mouse, vec2(0, notches));
  if (!Input::inputString().empty()) TextInput(Input::inputString());
  for (const KeyMap& k : kKeys)
    if (Input::GetKeyDown(k.code)) KeyDown(k.key);
  // The platform is called only when the wanted state differs from the current one, after this
  // frame's handlers had their chance to change it.
  if (Input::textInputActive() != wantsText_) Input::SetTextInputActive(wantsText_);
}

void EventSystem::InputPhase() {
  ReadInput();
  // Events queued while handling others (a script tapping in reaction) wait
  // for the next frame.
  size_t n = queue_.size();
  for (size_t i = 0; i < n && !queue_.empty(); ++i) {
    // Moved out and popped before Process, because handlers may call Queue and change the deque.
    UiInputEvent e = std::move(queue_.front());
    queue_.pop_front();
    Process(e);
  }
}

void EventSystem::OnSceneUnloading(Scene&) {
  // Objects of the old scene are going; pointers must not keep delivering to
  // them (the Refs would empty anyway, but a drag in progress should end).
  for (auto& [id, st] : pointers_) {
    st.data.pointerPress.reset();
    st.data.pointerDrag.reset();
    st.data.rawPointerPress.reset();
    st.data.pointerEnter.reset();
    st.data.dragging = false;
  }
}

void EventSystem::Process(const UiInputEvent& e) {
  switch (e.type) {
    case UiInputEvent::Type::PointerDown:
      PointerDown(e.pointerId, e.position);
      break;
    case UiInputEvent::Type::PointerMove:
      PointerMove(e.pointerId, e.position);
      break;
    case UiInputEvent::Type::PointerUp:
      PointerUp(e.pointerId, e.position);
      break;
    case UiInputEvent::Type::Scroll:
      Scroll(e.position, e.scroll);
      break;
    case UiInputEvent::Type::Text:
      TextInput(e.text);
      break;
    case UiInputEvent::Type::Key:
      KeyDown(e.key);
      break;
  }
}

// Sends exits from the old object upwards, then enters from the new one upwards, both stopping at
// the first shared ancestor. Moving from button A to button B in one panel exits A and enters B,
// while the panel hears nothing.
void EventSystem::UpdateHover(PointerEventData& data, GameObject* hit) {
  GameObject* old = data.pointerEnter.get();
  if (old == hit) return;
  // Exit the old branch up to the common ancestor, enter the new one.
  auto isAncestorOf = [](GameObject* a, GameObject* b) {
    for (Transform* t = b ? b->transform() : nullptr; t; t = t->parent())
      if (t->gameObject() == a) return true;
    return false;
  };
  for (Transform* t = old ? old->transform() : nullptr; t; t = t->parent()) {
    if (hit && isAncestorOf(t->gameObject(), hit)) break;
    events::Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler* h) { h->OnPointerExit(data); });
  }
  data.pointerEnter = hit;
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    if (old && isAncestorOf(t->gameObject(), old)) break;
    events::Execute<IPointerEnterHandler>(t->gameObject(), [&](IPointerEnterHandler* h) { h->OnPointerEnter(data); });
  }
}

void EventSystem::PointerDown(int id, vec2 position) {
  UiSystem* ui = UiSystem::Current();
  if (!ui) return;
  ui->UpdateLayout();
  // std::map keeps references to its entries valid when others are added, so handlers may start
  // new pointers while `st` is in use.
  PointerState& st = pointers_[id];
  if (st.pressed) PointerUp(id, st.data.position);  // a lost release: finish the old press first
  PointerEventData& d = st.data;
  // A finger starts where it lands: no movement yet. The mouse has been
  // somewhere all along, so its press carries the motion since then.
  d.delta = id < 0 && st.seen ? position - d.position : vec2(0.f);
  st.seen = true;
  d.pointerId = id;
  d.position = position;
  d.pressPosition = position;
  d.eligibleForClick = true;
  d.dragging = false;
  // Reset before OnInitializePotentialDrag below, where a drag handler can turn the threshold off
  // for this press.
  d.useDragThreshold = true;
  d.used = false;
  RaycastHit hit = ui->Raycast(position);
  d.pointerCurrentRaycast = hit.gameObject;
  d.hitGraphic = hit.graphic;
  st.pressed = true;
  UpdateHover(d, hit.gameObject);

  // Pressing elsewhere drops the keyboard focus.
  GameObject* selectTarget = events::GetEventHandler<ISelectHandler>(hit.gameObject);
  // This only clears the old focus and does not select selectTarget. A press inside the selected
  // object finds that same object and keeps the focus; a press on nothing clears it.
  if (selectTarget != selected_.get()) SetSelectedGameObject(nullptr);

  GameObject* pressed = events::ExecuteHierarchy<IPointerDownHandler>(
      hit.gameObject, [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
  // Without a press handler the nearest click handler stands in, since PointerUp sends a click
  // only to the object stored as pressed.
  if (!pressed) pressed = events::GetEventHandler<IPointerClickHandler>(hit.gameObject);
  double now = Time::unscaledTime();
  // The interval runs from the previous press, not the first one. With 0.3 s, presses on one
  // object at 1.0, 1.2 and 1.4 count 1, 2, 3, and one at 2.0 starts again at 1.
  if (pressed && pressed == st.lastPress.get() && now - d.clickTime < doubleClickTime)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = hit.gameObject;
  // Looked up separately from the press target, so a button can take the press while the scroll
  // view around it waits for a drag.
  d.pointerDrag = events::GetEventHandler<IDragHandler>(hit.gameObject);
  if (d.pointerDrag)
    events::Execute<IInitializePotentialDragHandler>(
        d.pointerDrag.get(), [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(d); });
}

void EventSystem::PointerMove(int id, vec2 position) {
  UiSystem* ui = UiSystem::Current();
  if (!ui) return;
  PointerState& st = pointers_[id];
  PointerEventData& d = st.data;
  d.pointerId = id;
  // The first event of a pointer has no earlier position to measure from, so its delta is zero.
  d.delta = st.seen ? position - d.position : vec2(0.f);
  st.seen = true;
  d.position = position;
  if (!st.pressed) {
    // Hover only matters for the mouse; fingers exist only while pressed.
    if (id < 0) {
      ui->UpdateLayout();
      UpdateHover(d, ui->Raycast(position).gameObject);
    }
    return;
  }
  if (d.delta == vec2(0.f)) return;
  RaycastHit hit = ui->Raycast(position);
  d.pointerCurrentRaycast = hit.gameObject;
  d.hitGraphic = hit.graphic;
  UpdateHover(d, hit.gameObject);
  if (d.pointerDrag && !d.dragging) {
    float threshold = d.useDragThreshold ? pixelDragThreshold : 0.f;
    // Measured from the press point, so slow moves add up, and compared as squares to avoid a
    // root. With a threshold of 10, an offset of (6, 8) gives 100 >= 100 and starts the drag.
    if (glm::length2(position - d.pressPosition) >= threshold * threshold) {
      d.dragging = true;
      events::Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
      // The drag belongs to another object (a list dragged from a card):
      // the pressed one gets its release now and no click.
      if (d.pointerPress && d.pointerPress.get() != d.pointerDrag.get()) {
        events::Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.reset();
        d.rawPointerPress.reset();
      }
    }
  }
  // Also runs on the move that began the drag, so OnBeginDrag is followed at once by an OnDrag
  // with the same delta.
  if (d.dragging && d.pointerDrag)
    events::Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler* h) { h->OnDrag(d); });
}

void EventSystem::PointerUp(int id, vec2 position) {
  UiSystem* ui = UiSystem::Current();
  if (!ui) return;
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.pressed) return;
  // A release at a new place is played as a move first, so a drag gets its last step, or even
  // starts, before it ends.
  if (position != it->second.data.position) PointerMove(id, position);
  PointerState& st = pointers_[id];
  PointerEventData& d = st.data;
  // Cleared before the release handlers run, so a nested PointerUp for this id returns early.
  st.pressed = false;
  ui->UpdateLayout();
  RaycastHit hit = ui->Raycast(position);
  d.pointerCurrentRaycast = hit.gameObject;
  d.hitGraphic = hit.graphic;
  GameObject* press = d.pointerPress.get();
  if (press) events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
  // The click needs the same handler under the release as under the press: pressing a button and
  // letting go on its label still counts, since the label leads up to the button.
  GameObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(hit.gameObject);
  st.lastPress = press;
  // d.pointerPress is tested again because OnPointerUp may have destroyed the object, which leaves
  // `press` dangling but empties the Ref.
  if (press && d.pointerPress && press == clickHandler && d.eligibleForClick)
    events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
  if (d.dragging && d.pointerDrag)
    events::Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.reset();
  d.rawPointerPress.reset();
  d.pointerDrag.reset();
  if (id >= 0) UpdateHover(d, nullptr);  // a lifted finger hovers nothing
}

void EventSystem::PointerCancel(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.pressed) return;
  // The platform took the touch away (a system gesture): release, no click.
  it->second.data.eligibleForClick = false;
  // Passing the stored position avoids the extra move in PointerUp; OnPointerUp and OnEndDrag are
  // still delivered.
  PointerUp(id, it->second.data.position);
}

void EventSystem::Scroll(vec2 position, vec2 delta) {
  UiSystem* ui = UiSystem::Current();
  if (!ui) return;
  ui->UpdateLayout();
  // The wheel shares the mouse's state, so handlers see the mouse's event data with scrollDelta
  // filled in. It is zeroed afterwards so later mouse events do not carry an old scroll.
  PointerState& st = pointers_[-1];
  st.data.position = position;
  st.data.scrollDelta = delta;
  RaycastHit hit = ui->Raycast(position);
  events::ExecuteHierarchy<IScrollHandler>(hit.gameObject, [&](IScrollHandler* h) { h->OnScroll(st.data); });
  st.data.scrollDelta = vec2(0.f);
}

void EventSystem::TextInput(const std::string& utf8) {
  // With nothing selected the text is dropped, as keys are in KeyDown.
  if (GameObject* go = selected_.get())
    events::Execute<IKeyboardHandler>(go, [&](IKeyboardHandler* h) { h->OnTextInput(utf8); });
}

void EventSystem::KeyDown(UiKey key) {
  if (GameObject* go = selected_.get())
    events::Execute<IKeyboardHandler>(go, [&](IKeyboardHandler* h) { h->OnKeyDown(key); });
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (go == selected_.get()) return;
  if (GameObject* old = selected_.get()) {
    // Emptied before OnDeselect, so the handler already sees no selection and a nested call to
    // clear it does nothing.
    selected_.reset();
    events::Execute<IDeselectHandler>(old, [](IDeselectHandler* h) { h->OnDeselect(); });
  }
  selected_ = go;
  if (go) events::Execute<ISelectHandler>(go, [](ISelectHandler* h) { h->OnSelect(); });
}

bool EventSystem::IsPointerOverUi(int id) const {
  // Answers from the last stored raycast without casting again; an unknown id gives false.
  auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.data.pointerCurrentRaycast;
}

bool EventSystem::anyPointerPressed() const {
  for (const auto& [id, st] : pointers_)
    if (st.pressed) return true;
  return false;
}

const PointerEventData* EventSystem::pointer(int id) const {
  auto it = pointers_.find(id);
  // The address stays valid between calls because map entries do not move and nothing in this
  // class erases them.
  return it == pointers_.end() ? nullptr : &it->second.data;
}

}  // namespace eng::ui
