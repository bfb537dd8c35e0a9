#pragma once
// Value controls dragged by the player. Slider: a value between min and max
// (optionally whole numbers) shown by a fill and a handle; Scrollbar: a
// 0..1 value with a handle of a given size (scroll views, the gear lever).
// Both raise onValueChanged only when the value really changes, whether
// the player dragged or code set it; the WithoutNotify setters stay silent.

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace eng::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  SliderDirection direction = SliderDirection::LeftToRight;
  Event<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  float value() const { return value_; }
  // Changing the range or rounding re-clamps the value (with the event when it moves).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateDrag(vec2 screen);
  int axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  }
  bool reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  }
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  vec2 offset_{0.f};
};

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);  // handle size, fraction of the track
  int numberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int steps);  // 0 or 1: continuous

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  float Snap(float v) const;
  void UpdateDrag(vec2 screen);
  int axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  }
  bool reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  }
  float value_ = 0, size_ = 0.2f;
  int steps_ = 0;
  vec2 offset_{0.f};
};

}  // namespace eng::ui
