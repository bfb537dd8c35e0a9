/*
 * Resolves a rectangle from anchors, pivot, anchored position and size delta, and writes the
 * pivot's place into the Transform. Setters bump a shared epoch when some rect() may change, store
 * the value and call Apply. rect() recomputes only when that epoch, the parent or the screen size
 * differs from what it cached, asking up the parent chain until a root canvas or the screen
 * answers. SetDrivenAxis is the exception that leaves the Transform for a later Apply.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace eng::ui {

RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

namespace {
// Bumped by every change that can resize some rectangle; rect() results are
// cached against it. Moving a rectangle (its anchored position) resizes
// nothing, so a scrolling list or a dragged knob keeps every cache.
uint64_t gSizeEpoch = 1;
}  // namespace

void RectTransform::SizesChanged() { ++gSizeEpoch; }

void RectTransform::SetAnchorMin(vec2 v) {
  if (v != anchorMin_) SizesChanged();
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(vec2 v) {
  if (v != anchorMax_) SizesChanged();
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetAnchors(vec2 min, vec2 max) {
  if (min != anchorMin_ || max != anchorMax_) SizesChanged();
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}
void RectTransform::SetPivot(vec2 v) {
  // The pivot counts as a size change because rect() is measured from it: going from 0.5 to 0
  // moves the left edge of a 100-wide rectangle from -50 to 0.
  if (v != pivot_) SizesChanged();
  pivot_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(vec2 v) {
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(vec2 v) {
  if (v != sizeDelta_) SizesChanged();
  sizeDelta_ = v;
  Apply();
}

void RectTransform::SetOffsetMin(vec2 v) {
  // The size shrinks by the offset and the pivot moves by its (1 - pivot) share, so the
  // upper-right corner stays put. With pivot 0.5, size delta 100 and position 0, offsetMin is -50;
  // setting it to -30 gives size delta 80 and position 10, and offsetMax is still 50.
  vec2 offset = v - offsetMin();
  if (offset != vec2(0.f)) SizesChanged();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (vec2(1.f) - pivot_);
  Apply();
}

void RectTransform::SetOffsetMax(vec2 v) {
  // Here the size grows with the offset and the pivot follows by its own fraction, which leaves
  // offsetMin unchanged.
  vec2 offset = v - offsetMax();
  if (offset != vec2(0.f)) SizesChanged();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect parent = ParentRectangle();
  float parentSize = i == 0 ? parent.width : parent.height;
  // The anchors already supply their span of the parent, so the delta holds only the difference: a
  // size of 120 in a 400-wide parent with anchors 0 and 0.5 stores -80.
  float want = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  if (want != sizeDelta_[i]) SizesChanged();
  sizeDelta_[i] = want;
  Apply();
}

Canvas* RectTransform::OwnCanvasIfRoot() const {
  if (parentRect()) return nullptr;
  Canvas* c = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
  return c;
}

RectTransform* RectTransform::parentRect() const {
  const Transform* p = gameObject() ? gameObject()->transform()->parent() : nullptr;
  // A missing parent rectangle is looked up again on every call, so one added later is found; a
  // found one is reused until the parent changes.
  if (p != cachedParent_ || (p && !cachedParentRect_)) {
    cachedParent_ = p;
    cachedParentRect_ = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
  }
  return cachedParentRect_.get();
}

Rect RectTransform::ParentRectangle() const {
  if (RectTransform* p = parentRect()) return p->rect();
  // The top of a UI tree that is not a canvas lays out against the screen.
  return Rect{0, 0, float(Screen::width()), float(Screen::height())};
}

Rect RectTransform::rect() const {
  const Transform* parent = gameObject() ? gameObject()->transform()->parent() : nullptr;
  const int sw = Screen::width(), sh = Screen::height();
  // The epoch starts at 1 and rectEpoch_ at 0, so the first call computes. Comparing the parent
  // and screen size catches a new direct parent or a screen resize without an epoch bump.
  if (rectEpoch_ == gSizeEpoch && rectParent_ == parent && rectScreen_ == glm::ivec2(sw, sh)) return rect_;
  Rect r;
  if (Canvas* c = OwnCanvasIfRoot()) {
    vec2 s = c->canvasSize();
    r = Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  } else {
    Rect pr = ParentRectangle();
    vec2 size = vec2(pr.width, pr.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    r = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  }
  rect_ = r;
  rectEpoch_ = gSizeEpoch;
  rectParent_ = parent;
  rectScreen_ = glm::ivec2(sw, sh);
  return r;
}

void RectTransform::Apply() {
  if (!gameObject()) return;
  if (Canvas* c = OwnCanvasIfRoot()) {
    // A root canvas places itself, so the anchor arithmetic does not apply to it.
    c->ApplyRootTransform();
    return;
  }
  ApplyWithParent(ParentRectangle());
}

void RectTransform::ApplyWithParent(const Rect& parent) {
  Transform* t = gameObject()->transform();
  vec3 local = t->localPosition();
  // Someone moved the Transform directly (a drag, a script): keep that move
  // by folding it into the anchored position instead of snapping back.
  if (hasWritten_ && (std::abs(local.x - written_.x) > 1e-4f || std::abs(local.y - written_.y) > 1e-4f))
    anchoredPosition_ += vec2(local.x, local.y) - written_;
  // The reference point lies at the pivot's fraction between the anchors. For a parent starting at
  // -200 and 400 wide, anchors 0 and 0.5, pivot 0.5 and anchored position 10, the result is -200 +
  // 400 * 0.25 + 10 = -90.
  vec2 anchorRef = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  vec2 pos = vec2(parent.x, parent.y) + vec2(parent.width, parent.height) * anchorRef + anchoredPosition_;
  if (!hasWritten_ || std::abs(local.x - pos.x) > 1e-5f || std::abs(local.y - pos.y) > 1e-5f)
    t->SetLocalPosition(vec3(pos, local.z));
  // This is the baseline for the next call: a local position further than 1e-4 from it then counts
  // as an outside move.
  written_ = pos;
  hasWritten_ = true;
}

void RectTransform::SetDrivenAxis(int axis, float anchoredPosition, float size) {
  // With y pointing up, the top edge is fraction 1 while the left edge is fraction 0.
  float edge = axis == 0 ? 0.f : 1.f;
  if (anchorMin_[axis] != edge || anchorMax_[axis] != edge || sizeDelta_[axis] != size) SizesChanged();
  anchorMin_[axis] = edge;
  anchorMax_[axis] = edge;
  anchoredPosition_[axis] = anchoredPosition;
  sizeDelta_[axis] = size;
}

void RectTransform::GetWorldCorners(vec3 corners[4]) const {
  Rect r = rect();
  const mat4& m = gameObject()->transform()->localToWorldMatrix();
  const vec2 local[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = vec3(m * vec4(local[i], 0.f, 1.f));
}

Rect RectTransform::screenRect() const {
  vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

vec2 RectTransform::ScreenToLocal(vec2 screen) const {
  mat4 inv = glm::inverse(gameObject()->transform()->localToWorldMatrix());
  return vec2(inv * vec4(screen, 0.f, 1.f));
}

// Testing in local space follows the true outline of a rotated rectangle, not its screenRect()
// box. Points on an edge count as inside.
bool RectTransform::ContainsScreenPoint(vec2 screen) const {
  vec2 p = ScreenToLocal(screen);
  Rect r = rect();
  return p.x >= r.x && p.y >= r.y && p.x <= r.xMax() && p.y <= r.yMax();
}

}  // namespace eng::ui
