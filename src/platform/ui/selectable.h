#pragma once
// Controls the player presses. A Selectable tints its target graphic by
// state (normal, hovered, pressed, disabled), optionally shrinks a little
// while pressed, and is usable only when `interactable` and every
// CanvasGroup above allows it. A control that is not usable still takes the
// tap (it does not fall through to what lies behind it) but does nothing.
//
// Button raises onClick; Toggle flips isOn (radio-style within a ToggleGroup).

#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {

class Image;

struct ColorBlock {
  vec4 normalColor{1.f};
  vec4 highlightedColor{0.95f, 0.95f, 0.95f, 1.f};
  vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.08f;  // seconds of real time
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // found on the same object when not set
  float pressedScale = 1.f;    // below 1 the control shrinks while pressed

  // Usable now: interactable, enabled, active, and allowed by CanvasGroups.
  bool IsInteractable() const;
  State currentState() const;
  // The target graphic as an Image, or null.
  Image* image() const;
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  // Applies the state's tint at once (no fade).
  void SnapTransition();

 private:
  void ApplyScale(bool pressed);
  bool pressed_ = false;
  bool hovered_ = false;
  int pressedPointer_ = 0;
  vec4 fadeFrom_{1.f}, fadeTo_{1.f};
  float fadeT_ = 1.f;
  State lastState_ = State::Normal;
  bool stateKnown_ = false;
  vec3 restScale_{1.f};
  bool scaled_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // the check mark, shown while on
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Fires onValueChanged only when the value changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;

 private:
  void Set(bool value, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
};

class ToggleGroup final : public Component {
 public:
  bool allowSwitchOff = false;
  // The other toggles of the group are switched off.
  void NotifyToggleOn(Toggle* toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> Members() const;
};

}  // namespace eng::ui
