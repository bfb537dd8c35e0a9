/*
 * Turns presses and drags into values for the slider and the scrollbar, and turns values into
 * anchor positions for their fill and handle. Changes of value from either side end in the
 * control's Set, which limits the number, redraws and only then raises the event, so a listener
 * finds the visuals already moved. A press stores in offset_ where the handle was grabbed and
 * drags subtract it, so OnPointerDown has to come before OnDrag.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace eng::ui {
namespace {

// Local point of a screen position in a rectangle, as 0..1 along an axis.
float AlongAxis(RectTransform* area, vec2 screen, int axis, vec2 offset) {
  // With r.x = -100 and a width of 200, a local x of 50 gives (50 + 100) / 200 = 0.75.
  Rect r = area->rect();
  vec2 local = area->ScreenToLocal(screen) - offset;
  float extent = axis == 0 ? r.width : r.height;
  if (extent <= 0) return 0.f;
  return Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / extent);
}

RectTransform* ParentRect(const Ref<RectTransform>& r) { return r ? r->parentRect() : nullptr; }

}  // namespace

// Slider ---------------------------------------------------------------------

float Slider::ClampValue(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // std::clamp would pass a NaN through, because its comparisons are false, so NaN becomes the low
  // end first.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float clamped = ClampValue(v);
  if (clamped == value_) {
    // The value is the same but the range may have changed: 5 sits at 0.5 in 0..10 and at 0.25 in
    // 0..20.
    UpdateVisuals();
    return;
  }
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  if (min_ == v) return;
  min_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (max_ == v) return;
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  if (whole_ == v) return;
  whole_ = v;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A range with min above max still works: 7 between 10 and
  // 0 gives -3 / -10 = 0.3.
  if (max_ == min_) return 0.f;
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * Clamp01(t)); }

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  // At 0.3 in a reversed slider t becomes 0.7: the fill spans 0.7..1 and the handle sits at 0.7.
  if (reversed()) t = 1.f - t;
  int a = axis();
  if (fillRect) {
    vec2 min = fillRect->anchorMin(), max = fillRect->anchorMax();
    if (reversed()) {
      min[a] = t;
      max[a] = 1.f;
    } else {
      min[a] = 0.f;
      max[a] = t;
    }
    if (min != fillRect->anchorMin() || max != fillRect->anchorMax()) fillRect->SetAnchors(min, max);
  }
  if (handleRect) {
    vec2 min = handleRect->anchorMin(), max = handleRect->anchorMax();
    min[a] = max[a] = t;
    if (min != handleRect->anchorMin() || max != handleRect->anchorMax()) handleRect->SetAnchors(min, max);
  }
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  // Clear the last grab first, or a jump to the pointer would be off by it.
  offset_ = vec2(0.f);
  // Grabbing the handle keeps it under the finger; elsewhere the value jumps.
  if (handleRect && handleRect->ContainsScreenPoint(e.position)) {
    if (RectTransform* area = ParentRect(handleRect)) {
      Rect h = handleRect->screenRect();
      vec2 centre(h.x + h.width / 2, h.y + h.height / 2);
      offset_ = area->ScreenToLocal(e.position) - area->ScreenToLocal(centre);
    }
    return;
  }
  UpdateDrag(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  UpdateDrag(e.position);
}

void Slider::UpdateDrag(vec2 screen) {
  // Measure in the parent, which the anchors refer to; with neither handle nor fill parent, the
  // slider's own rectangle serves.
  RectTransform* area = ParentRect(handleRect);
  if (!area) area = ParentRect(fillRect);
  if (!area) area = RectTransform::Of(gameObject());
  float t = AlongAxis(area, screen, axis(), offset_);
  SetNormalizedValue(reversed() ? 1.f - t : t);
}

// Scrollbar ------------------------------------------------------------------

float Scrollbar::Snap(float v) const {
  if (std::isnan(v)) v = 0;
  v = Clamp01(v);
  // Five steps leave four gaps: 0.6 * 4 = 2.4 rounds to 2, and 2 / 4 = 0.5.
  if (steps_ > 1) v = std::round(v * (steps_ - 1)) / float(steps_ - 1);
  return v;
}

void Scrollbar::Set(float v, bool notify) {
  float snapped = Snap(v);
  if (snapped == value_) {
    UpdateVisuals();
    return;
  }
  value_ = snapped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
  size_ = Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  steps_ = std::max(0, steps);
  Set(value_, true);
}

void Scrollbar::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  if (!handleRect) return;
  int a = axis();
  float v = reversed() ? 1.f - value_ : value_;
  vec2 min = handleRect->anchorMin(), max = handleRect->anchorMax();
  // The handle covers size_ of the track and the value moves it over the rest: 0.5 at size 0.2
  // spans 0.4..0.6.
  min[a] = v * (1.f - size_);
  max[a] = min[a] + size_;
  if (min != handleRect->anchorMin() || max != handleRect->anchorMax()) handleRect->SetAnchors(min, max);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  offset_ = vec2(0.f);
  RectTransform* track = ParentRect(handleRect);
  if (!track) return;
  if (handleRect->ContainsScreenPoint(e.position)) {
    Rect h = handleRect->screenRect();
    offset_ = track->ScreenToLocal(e.position) - track->ScreenToLocal(vec2(h.x + h.width / 2, h.y + h.height / 2));
    return;
  }
  UpdateDrag(e.position);  // a tap on the track moves the handle there
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  UpdateDrag(e.position);
}

void Scrollbar::UpdateDrag(vec2 screen) {
  RectTransform* track = ParentRect(handleRect);
  if (!track) return;
  Rect r = track->rect();
  int a = axis();
  float extent = a == 0 ? r.width : r.height;
  float travel = extent * (1.f - size_);
  // A handle as long as the track has nowhere to go, and travel is the divisor below.
  if (travel <= 0) return;
  vec2 local = track->ScreenToLocal(screen) - offset_;
  // This is the handle's centre at value 0. On a track 100 long from 0 with size 0.2, travel is 80
  // and start 10, so a pointer at 50 gives 40 / 80 = 0.5.
  float start = (a == 0 ? r.x : r.y) + extent * size_ * 0.5f;
  float t = Clamp01(((a == 0 ? local.x : local.y) - start) / travel);
  SetValue(reversed() ? 1.f - t : t);
}

}  // namespace eng::ui
