/*
 * Scrolls the content by changing its anchored position in response to drags, the wheel,
 * scrollbars and leftover velocity. Drag and wheel input propose a position, let CalculateOffset
 * report how far that would pull an edge inside the view, correct for it and finish in
 * SetContentPosition, which holds disabled axes still. LateUpdate runs the spring and inertia,
 * samples the drag velocity, and refreshes the scrollbars and onValueChanged. Bounds are measured
 * in the viewport's local space.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/slider.h"

namespace eng::ui {
namespace {
// The result keeps the sign of the input and grows ever more slowly, staying below viewSize. A
// stretch of 200 in a view of 400 gives (1 - 1 / 1.275) * 400, about 86.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
         (overStretching < 0 ? -1.f : 1.f);
}
}  // namespace

RectTransform* ScrollRect::View() { return viewport ? viewport.get() : RectTransform::Of(gameObject()); }

ScrollRect::Bounds ScrollRect::ViewBounds() {
  Rect r = View()->rect();
  return Bounds{{r.x, r.y}, {r.xMax(), r.yMax()}};
}

// The shift lets a caller test a move before making it. Without content the bounds are zero-sized
// at the origin.
ScrollRect::Bounds ScrollRect::ContentBounds(vec2 shift) {
  Bounds b;
  if (!content) return b;
  RectTransform* view = View();
  Rect cr = content->rect();
  // Content corners in the viewport's local space.
  const mat4& cm = content->gameObject()->transform()->localToWorldMatrix();
  mat4 inv = glm::inverse(view->gameObject()->transform()->localToWorldMatrix());
  vec2 p0 = vec2(inv * cm * vec4(cr.x, cr.y, 0, 1));
  vec2 p1 = vec2(inv * cm * vec4(cr.xMax(), cr.yMax(), 0, 1));
  b.min = glm::min(p0, p1) + shift;
  b.max = glm::max(p0, p1) + shift;
  // Content smaller than the view behaves as if it filled the view,
  // pinned by its pivot (a short list sits at the top).
  Bounds v = ViewBounds();
  vec2 pivot = content->pivot();
  for (int a = 0; a < 2; ++a) {
    // For a view 300 tall, content 100 tall and pivot 1, the excess of 200 all goes below: min
    // drops by 200 and max stays.
    float excess = (v.max[a] - v.min[a]) - (b.max[a] - b.min[a]);
    if (excess > 0) {
      b.min[a] -= excess * pivot[a];
      b.max[a] += excess * (1.f - pivot[a]);
    }
  }
  return b;
}

vec2 ScrollRect::CalculateOffset(vec2 delta) {
  vec2 offset(0.f);
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Bounds v = ViewBounds();
  Bounds c = ContentBounds(delta);
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    // The offset is what must be added to bring the edge back: a view from 0 to 300 with content
    // from 20 to 620 gives -20. The tolerance keeps rounding noise from waking the spring.
    if (c.min[a] > v.min[a] + 1e-4f)
      offset[a] = v.min[a] - c.min[a];
    else if (c.max[a] < v.max[a] - 1e-4f)
      offset[a] = v.max[a] - c.max[a];
  }
  return offset;
}

void ScrollRect::SetContentPosition(vec2 anchored) {
  if (!content) return;
  vec2 cur = content->anchoredPosition();
  if (!horizontal) anchored.x = cur.x;
  if (!vertical) anchored.y = cur.y;
  if (anchored != cur) content->SetAnchoredPosition(anchored);
}

void ScrollRect::Start() { BindScrollbars(); }

void ScrollRect::BindScrollbars() {
  if (bound_) return;
  // Set before subscribing, so a repeated call cannot add the listeners twice.
  bound_ = true;
  // The listeners hold a Ref and test it before use, as a scrollbar may outlive this scroll view.
  Ref<ScrollRect> self(this);
  if (horizontalScrollbar)
    horizontalScrollbar->onValueChanged.AddListener([self](float v) {
      if (self) self->SetNormalizedPosition(vec2(v, self->normalizedPosition().y));
    });
  if (verticalScrollbar)
    verticalScrollbar->onValueChanged.AddListener([self](float v) {
      if (self) self->SetNormalizedPosition(vec2(self->normalizedPosition().x, v));
    });
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = vec2(0.f);
}

// Drops leftover glide so it is not blended into the velocity sampled during the next drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = vec2(0.f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  dragging_ = true;
  dragPointer_ = e.pointerId;
  // Both starting points are kept so OnDrag can work from the total pointer travel instead of
  // summing small steps.
  pointerStart_ = View()->ScreenToLocal(e.position);
  contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.pointerId != dragPointer_ || !content) return;
  vec2 local = View()->ScreenToLocal(e.position);
  vec2 position = contentStart_ + (local - pointerStart_);
  vec2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    Bounds v = ViewBounds();
    // The position is at the edge by now, and Elastic pushes it back out by the damped amount.
    // Dragging 200 past the edge of a 400 view gives offset -200, so the content ends about 86
    // past it.
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], v.max[a] - v.min[a]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) return;
  vec2 delta = e.scrollDelta;
  delta.y = -delta.y;  // wheel up shows what is above
  // With a single scrolling axis, the larger wheel component drives it, so a sideways wheel also
  // moves a vertical list.
  if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
  vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // The wheel stops at the edges in Elastic mode too; only dragging stretches.
  if (movementType != MovementType::Unrestricted) position += CalculateOffset(position - content->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime();
  // The drag velocity below divides by dt.
  if (dt <= 0) return;
  vec2 offset = CalculateOffset(vec2(0.f));
  if (!dragging_ && (offset != vec2(0.f) || velocity_ != vec2(0.f))) {
    vec2 position = content->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      // An axis past its edge springs back, and the others glide or stop. Speeds under 1 unit per
      // second are cut to 0 in both cases so that the motion ends.
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        float target = position[a] + offset[a];
        position[a] = SmoothDamp(position[a], target, speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to about 367 after half a second and 135 after one.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    vec2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
    // Blending evens out jerky pointer steps: at dt 0.02 a fifth of the new reading is taken, and
    // from 0.1 s on it replaces the old value.
    velocity_ = glm::mix(velocity_, newVelocity, std::min(1.f, dt * 10.f));
  }
  // Recorded outside drags too, so the first sample of a drag spans one update and not the time
  // since the last drag.
  prevPosition_ = content->anchoredPosition();
  UpdateScrollbars();
}

vec2 ScrollRect::normalizedPosition() {
  Bounds v = ViewBounds(), c = ContentBounds();
  vec2 out(0.f);
  for (int a = 0; a < 2; ++a) {
    float range = c.size()[a] - v.size()[a];
    // Content of 600 in a view of 200 has a range of 400; with its low edge 100 below the view's,
    // the result is 0.25. Content that fits reports 0.
    out[a] = range > 1e-4f ? Clamp01((v.min[a] - c.min[a]) / range) : 0.f;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(vec2 p) {
  if (!content) return;
  Bounds v = ViewBounds(), c = ContentBounds();
  vec2 position = content->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    float range = c.size()[a] - v.size()[a];
    if (range <= 0) continue;
    // The inverse of normalizedPosition(): 0.25 of a 400 range wants the content's low edge 100
    // below the view's, and the position moves by whatever is missing.
    float wantMin = v.min[a] - Clamp01(p[a]) * range;
    position[a] += wantMin - c.min[a];
  }
  velocity_ = vec2(0.f);
  SetContentPosition(position);
  UpdateScrollbars();
}

void ScrollRect::UpdateScrollbars() {
  vec2 n = normalizedPosition();
  Bounds v = ViewBounds(), c = ContentBounds();
  if (horizontalScrollbar) {
    horizontalScrollbar->SetSize(c.size().x > 0 ? Clamp01(v.size().x / c.size().x) : 1.f);
    horizontalScrollbar->SetValueWithoutNotify(n.x);
  }
  if (verticalScrollbar) {
    verticalScrollbar->SetSize(c.size().y > 0 ? Clamp01(v.size().y / c.size().y) : 1.f);
    verticalScrollbar->SetValueWithoutNotify(n.y);
  }
  if (n != lastNormalized_) {
    // The initial -1 lies outside 0..1, so the first pass records the position without raising the
    // event.
    bool first = lastNormalized_.x < 0;
    lastNormalized_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

}  // namespace eng::ui
