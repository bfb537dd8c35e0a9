#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors (a
// fraction of the parent's rectangle for each corner), a pivot (fraction of
// its own rectangle), a position of the pivot relative to the anchors and a
// size added to the anchored span. Setting any of them moves the object's
// Transform at once (its local position is the pivot in the parent's
// rectangle space), so code may read world positions right after building.
// The per-frame layout pass re-applies every rectangle after parents resize.
//
// UI world space is screen pixels, origin bottom-left, y up: a root canvas
// sits at the screen centre scaled by its scale factor.

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/screen.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class Image;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class Text;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
 public:
  // The RectTransform of `go`, added when it has none.
  static RectTransform* Of(GameObject* go);

  vec2 anchorMin() const { return anchorMin_; }
  vec2 anchorMax() const { return anchorMax_; }
  vec2 pivot() const { return pivot_; }
  vec2 anchoredPosition() const { return anchoredPosition_; }
  vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(vec2 v);
  void SetAnchorMax(vec2 v);
  void SetAnchors(vec2 min, vec2 max);
  void SetPivot(vec2 v);
  void SetAnchoredPosition(vec2 v);
  void SetSizeDelta(vec2 v);
  // Offsets of the lower-left and upper-right corners from their anchors.
  vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (vec2(1.f) - pivot_); }
  void SetOffsetMin(vec2 v);
  void SetOffsetMax(vec2 v);
  // Resizes along one axis keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Own rectangle relative to the pivot, in this object's local units.
  Rect rect() const;
  vec2 size() const {
    Rect r = rect();
    return {r.width, r.height};
  }
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(vec3 corners[4]) const;
  // Screen-space bounding box of the corners.
  Rect screenRect() const;
  // The point in this rectangle's local space under a screen point.
  vec2 ScreenToLocal(vec2 screen) const;
  bool ContainsScreenPoint(vec2 screen) const;

  // The parent's RectTransform, or null at the top of a UI tree.
  RectTransform* parentRect() const;
  // Rectangle of the parent (the screen or canvas at the top).
  Rect ParentRectangle() const;
  // Writes the pivot position into the Transform (engine and layout use).
  void Apply();
  void ApplyWithParent(const Rect& parentRect);
  // Layout groups: pins one axis to the parent's left / top edge with the
  // given anchored position and size, without moving the Transform yet (the
  // layout pass applies it when it reaches this object).
  void SetDrivenAxis(int axis, float anchoredPosition, float size);

  void Awake() override { Apply(); }
  // Something outside the rectangles changed their sizes (a canvas scale):
  // drops every cached rect().
  static void SizesChanged();

  // UI system use: the UI components on this object, found again whenever
  // the object's component list changes.
  struct NodeCache {
    uint64_t signature = 0;
    Graphic* graphic = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    RectMask2D* mask = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
    Text* text = nullptr;
    Image* image = nullptr;
    LayoutElement* layoutElement = nullptr;
  };
  NodeCache nodeCache;

 private:
  Canvas* OwnCanvasIfRoot() const;
  vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
  vec2 anchoredPosition_{0.f}, sizeDelta_{100.f, 100.f};
  vec2 written_{0.f};
  bool hasWritten_ = false;
  mutable Rect rect_;
  mutable uint64_t rectEpoch_ = 0;
  mutable const Transform* rectParent_ = nullptr;
  mutable glm::ivec2 rectScreen_{0};
  mutable const Transform* cachedParent_ = nullptr;
  mutable Ref<RectTransform> cachedParentRect_;
};

}  // namespace eng::ui
