/*
 * Pointer events set the pressed and hovered flags and the pressed scale; Update derives the state
 * from those flags and fades the target graphic's tint when it changes. IsInteractable gates
 * presses, clicks and the state itself, so losing permission while held also ends the pressed
 * look. Toggle adds an on/off value, and ToggleGroup keeps one choice by switching its other
 * members off when one turns on.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace eng::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateAt(gameObject()).interactable;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

Selectable::State Selectable::currentState() const {
  // The order sets the priority: a held control that becomes unusable shows Disabled, and a press
  // hides the hover.
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
  restScale_ = transform()->localScale();
}

void Selectable::OnEnable() { SnapTransition(); }

void Selectable::OnDisable() {
  // The matching up or exit event may not arrive once disabled, so the flags and scale are reset
  // here; otherwise the control could come back pressed and shrunk.
  pressed_ = hovered_ = false;
  ApplyScale(false);
  SnapTransition();
}

static vec4 StateColor(const ColorBlock& c, Selectable::State s) {
  vec4 col = c.normalColor;
  switch (s) {
    case Selectable::State::Normal:
      col = c.normalColor;
      break;
    case Selectable::State::Highlighted:
      col = c.highlightedColor;
      break;
    case Selectable::State::Pressed:
      col = c.pressedColor;
      break;
    case Selectable::State::Disabled:
      col = c.disabledColor;
      break;
  }
  // The multiplier scales alpha as well: 0.6 with a multiplier of 0.5 becomes 0.3.
  return col * c.colorMultiplier;
}

void Selectable::SnapTransition() {
  State s = currentState();
  lastState_ = s;
  stateKnown_ = true;
  // A value of 1 marks the fade as finished, and with lastState_ recorded Update does not fade
  // into the state already shown.
  fadeT_ = 1.f;
  fadeTo_ = transition == Transition::ColorTint ? StateColor(colors, s) : vec4(1.f);
  if (targetGraphic) targetGraphic->tint = fadeTo_;
}

void Selectable::Update() {
  State s = currentState();
  if (!stateKnown_ || s != lastState_) {
    lastState_ = s;
    stateKnown_ = true;
    // Starting from the tint on screen lets a state change in the middle of a fade continue
    // without a jump.
    fadeFrom_ = targetGraphic ? targetGraphic->tint : vec4(1.f);
    fadeTo_ = transition == Transition::ColorTint ? StateColor(colors, s) : vec4(1.f);
    // A duration of 0 counts as finished at once, which skips the division below. With 0.08, a
    // 0.016 s frame advances the fade by 0.2.
    fadeT_ = colors.fadeDuration > 0 ? 0.f : 1.f;
    if (s != State::Pressed) ApplyScale(false);
  }
  if (fadeT_ < 1.f) {
    fadeT_ = std::min(1.f, fadeT_ + Time::unscaledDeltaTime() / colors.fadeDuration);
    if (targetGraphic) targetGraphic->tint = glm::mix(fadeFrom_, fadeTo_, fadeT_);
  } else if (targetGraphic && targetGraphic->tint != fadeTo_) {
    // Restores the tint after a fade if other code changed it or another graphic became the
    // target.
    targetGraphic->tint = fadeTo_;
  }
}

void Selectable::ApplyScale(bool pressed) {
  if (pressedScale == 1.f) return;
  Transform* t = transform();
  if (pressed && !scaled_) {
    // Taken at the press so a scale set since Awake is kept. The scaled_ check stops a second
    // press from storing the shrunken scale as the rest scale.
    restScale_ = t->localScale();
    t->SetLocalScale(restScale_ * vec3(pressedScale, pressedScale, 1.f));
    scaled_ = true;
  } else if (!pressed && scaled_) {
    t->SetLocalScale(restScale_);
    scaled_ = false;
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  pressed_ = true;
  pressedPointer_ = e.pointerId;
  ApplyScale(true);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // While pressed, only the pointer that pressed last can release the control.
  if (e.pointerId != pressedPointer_ && pressed_) return;
  pressed_ = false;
  ApplyScale(false);
}

void Selectable::OnPointerEnter(PointerEventData& e) {
  // Pointers with ids of 0 and above never set the hover, so they cannot leave the control
  // highlighted.
  if (e.pointerId < 0) hovered_ = true;
}

void Selectable::OnPointerExit(PointerEventData& e) {
  if (e.pointerId < 0) hovered_ = false;
}

// Button ---------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

// Toggle ---------------------------------------------------------------------

void Toggle::OnEnable() {
  Selectable::OnEnable();
  UpdateGraphic();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  isOn_ = value;
  // The new value is stored first, and the others are switched off before this toggle raises its
  // own event, so its listeners see a settled group.
  if (isOn_ && group) group->NotifyToggleOn(this);
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  // In a radio group the chosen one stays on when tapped again.
  if (isOn_ && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

std::vector<Toggle*> ToggleGroup::Members() const {
  // Found by their `group` field, so a toggle joins by being pointed here,
  // whenever that happens.
  std::vector<Toggle*> out;
  // Nothing is cached: each call searches the runtime's toggles again.
  for (Toggle* t : Runtime::Current().FindAll<Toggle>(true))
    if (t->group.get() == this) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  // The others go through SetIsOn(false), so they raise onValueChanged even when this toggle was
  // set without notifying. Switching off does not call the group again, which ends the recursion.
  for (Toggle* t : Members())
    if (t != toggle && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Members())
    if (t->isOn()) return true;
  return false;
}

}  // namespace eng::ui
