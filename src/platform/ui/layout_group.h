#pragma once
// Automatic layout. A layout group places (and optionally sizes) the active
// children of its object: in a row, a column or a grid, with padding,
// spacing and alignment. Children tell the group what they want through
// LayoutElement (min / preferred / flexible sizes) or, without one, through
// their content (a Text's preferred size, an Image's sprite). A
// ContentSizeFitter sizes its own object to its content: the scroll view's
// content grows with its cards. The UI system runs layout every frame,
// parents before children; writing the same values again costs nothing.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/text_mesh.h"  // TextAnchor

namespace eng::ui {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement final : public Component {
 public:
  bool ignoreLayout = false;
  // Negative means "not set": the content decides.
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

// What a child wants along one axis.
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};
LayoutSizes GetLayoutSizes(RectTransform* rt, int axis);
bool IgnoresLayout(RectTransform* rt);

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children inside `self`'s rectangle.
  virtual void Arrange(RectTransform& self) = 0;
  // Sizes the group needs for its children along an axis.
  virtual LayoutSizes Sizes(RectTransform& self, int axis) = 0;

 protected:
  std::vector<RectTransform*> LayoutChildren(RectTransform& self) const;
  // Moves a child so its rectangle starts `pos` units from the group's top-left
  // along `axis` (x right, y down) with `size` units of extent.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildPositionAlongAxis(RectTransform* child, int axis, float pos);
  // 0, 0.5 or 1: where leftover space goes along an axis.
  float AlignmentOnAxis(int axis) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;

  void Arrange(RectTransform& self) override;
  LayoutSizes Sizes(RectTransform& self, int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  void ArrangeAxis(RectTransform& self, const std::vector<RectTransform*>& kids, int axis);
  bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  vec2 cellSize{100.f, 100.f};
  vec2 spacing{0.f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Arrange(RectTransform& self) override;
  LayoutSizes Sizes(RectTransform& self, int axis) override;
  // Columns and rows for `count` children in a rectangle `width` wide.
  void GridShape(float width, int count, int& columns, int& rows) const;
};

class ContentSizeFitter final : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  // Resizes `self` to its content (engine: called by the layout pass).
  void Fit(RectTransform& self);
};

}  // namespace eng::ui
