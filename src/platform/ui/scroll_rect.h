#pragma once
// A scroll view: the player drags `content` inside `viewport` (which should
// carry a RectMask2D); on release the content keeps moving and slows down
// (inertia), and when dragged past an edge it stretches like rubber and
// springs back (Elastic) or stops at the edge (Clamped). The mouse wheel
// scrolls too. Optional scrollbars follow the position and move it.

#include "platform/core/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {

class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's rectangle when unset
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 40.f;   // units per wheel notch
  Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
  Event<vec2> onValueChanged;  // normalised position after every move

  vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = vec2(0.f); }
  bool isDragging() const { return dragging_; }
  // 0..1 per axis: (0, 0) shows the bottom-left of the content, (0, 1) the top-left.
  vec2 normalizedPosition();
  void SetNormalizedPosition(vec2 p);

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  struct Bounds {
    vec2 min{0.f}, max{0.f};
    vec2 size() const { return max - min; }
  };
  RectTransform* View();
  Bounds ViewBounds();
  Bounds ContentBounds(vec2 contentShift = vec2(0.f));
  vec2 CalculateOffset(vec2 delta);
  void SetContentPosition(vec2 anchored);
  void UpdateScrollbars();
  void BindScrollbars();

  bool dragging_ = false;
  int dragPointer_ = 0;
  vec2 pointerStart_{0.f}, contentStart_{0.f}, prevPosition_{0.f}, velocity_{0.f};
  vec2 lastNormalized_{-1.f};
  bool bound_ = false;
};

}  // namespace eng::ui
