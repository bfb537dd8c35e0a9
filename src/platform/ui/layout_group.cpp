/*
 * Measures what layout children want and places them in rows, columns and grids. GetLayoutSizes is
 * the common measure: for a nested group it calls Sizes, which measures that group's children in
 * turn. Arrange then divides the real rectangle, and its placements go through SetChildAlongAxis.
 * ContentSizeFitter uses the same measure to resize its own object. Sizes and Arrange must agree
 * on padding, spacing and which children count, or a fitted group will not match its content.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace eng::ui {

bool IgnoresLayout(RectTransform* rt) {
  auto* le = UiNode(rt).layoutElement;
  return le && le->enabled() && le->ignoreLayout;
}

// Just one kind of content is measured, with a group taking precedence over a text and a text over
// an image. An enabled LayoutElement then overrides single values; zero is a real override, and
// only negative numbers leave the content's value in place.
LayoutSizes GetLayoutSizes(RectTransform* rt, int axis) {
  const RectTransform::NodeCache& node = UiNode(rt);
  LayoutSizes s;
  if (auto* group = node.layoutGroup; group && group->enabled()) {
    s = group->Sizes(*rt, axis);
  } else if (auto* text = node.text; text && text->enabled()) {
    s.preferred = text->preferredSize()[axis];
  } else if (auto* image = node.image; image && image->enabled() && image->sprite) {
    const Sprite& sp = *image->sprite;
    // The middle of a sliced image can stretch to any size, so it asks only for its borders: 12
    // and 12 pixels at 1 pixel per unit make 24.
    if (image->type == Image::Type::Sliced) {
      float ppu = sp.pixelsPerUnit * std::max(0.01f, image->pixelsPerUnitMultiplier);
      s.preferred = (axis == 0 ? sp.border.x + sp.border.z : sp.border.y + sp.border.w) / ppu;
    } else {
      s.preferred = sp.size()[axis];
    }
  }
  if (auto* le = node.layoutElement; le && le->enabled()) {
    float min = axis == 0 ? le->minWidth : le->minHeight;
    float pref = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float flex = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    if (min >= 0) s.min = min;
    if (pref >= 0) s.preferred = pref;
    if (flex >= 0) s.flexible = flex;
  }
  // A minimum of 80 over a text that prefers 50 gives 80. ArrangeAxis blends from minimum to
  // preferred and relies on this order.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

// Measuring and placing both take their children from here, in hierarchy order, so they see the
// same set. Inactive children, those without a RectTransform and those that opt out take no room.
std::vector<RectTransform*> LayoutGroup::LayoutChildren(RectTransform& self) const {
  std::vector<RectTransform*> out;
  for (Transform* child : self.gameObject()->transform()->children()) {
    if (!child->gameObject()->activeSelf()) continue;
    auto* rt = child->gameObject()->GetComponent<RectTransform>();
    if (rt && !IgnoresLayout(rt)) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  vec2 pivot = child->pivot();
  // Converts a top-left offset to the pivot's position, with y turned from down to up. For pos 10,
  // size 40 and a central pivot, x gives 30 and y gives -30.
  float anchored = axis == 0 ? pos + size * pivot.x : -pos - size * (1.f - pivot.y);
  child->SetDrivenAxis(axis, anchored, size);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child->size()[axis]);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // Relies on TextAnchor listing its values row by row from the upper left, three to a row. Value
  // 5 gives 1 across and 0.5 down.
  int k = axis == 0 ? a % 3 : a / 3;
  return k * 0.5f;
}

// Row or column ------------------------------------------------------------

LayoutSizes HorizontalOrVerticalLayoutGroup::Sizes(RectTransform& self, int axis) {
  auto kids = LayoutChildren(self);
  int main = vertical_ ? 1 : 0;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  LayoutSizes total;
  for (RectTransform* c : kids) {
    // A child whose size is not controlled counts as fixed: its present size is both minimum and
    // preferred.
    LayoutSizes cs = control ? GetLayoutSizes(c, axis) : LayoutSizes{c->size()[axis], c->size()[axis], 0};
    if (expand) cs.flexible = std::max(cs.flexible, 1.f);
    if (axis == main) {
      total.min += cs.min;
      total.preferred += cs.preferred;
      total.flexible += cs.flexible;
    } else {
      total.min = std::max(total.min, cs.min);
      total.preferred = std::max(total.preferred, cs.preferred);
      total.flexible = std::max(total.flexible, cs.flexible);
    }
  }
  // The size test matters for an empty group too, since an unsigned 0 - 1 would wrap to a huge
  // number.
  float gaps = axis == main && kids.size() > 1 ? spacing * float(kids.size() - 1) : 0.f;
  total.min += pad + gaps;
  total.preferred += pad + gaps;
  return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
  auto kids = LayoutChildren(self);
  if (kids.empty()) return;
  // Widths go first because heights can depend on them: a nested grid works out its rows from its
  // current width.
  ArrangeAxis(self, kids, 0);
  ArrangeAxis(self, kids, 1);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(RectTransform& self, const std::vector<RectTransform*>& kids,
                                                  int axis) {
  int main = vertical_ ? 1 : 0;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float start = axis == 0 ? padding.left : padding.top;
  float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  float available = self.size()[axis] - pad;
  float align = AlignmentOnAxis(axis);

  std::vector<LayoutSizes> sizes;
  sizes.reserve(kids.size());
  for (RectTransform* c : kids) {
    LayoutSizes cs = control ? GetLayoutSizes(c, axis) : LayoutSizes{c->size()[axis], c->size()[axis], 0};
    if (expand) cs.flexible = std::max(cs.flexible, 1.f);
    sizes.push_back(cs);
  }

  if (axis != main) {
    for (size_t i = 0; i < kids.size(); ++i) {
      const LayoutSizes& cs = sizes[i];
      // Across the row each child is sized alone. With 200 available, a minimum of 50 and a
      // preferred size of 120, it gets 120, or all 200 if flexible; with 30 available it keeps 50
      // and sticks out. The inner max keeps the upper bound from falling below the lower one,
      // which std::clamp requires.
      float size = control ? std::clamp(available, cs.min, std::max(cs.min, cs.flexible > 0 ? available : cs.preferred))
                           : kids[i]->size()[axis];
      float pos = start + (available - size) * align;
      SetChildAlongAxis(kids[i], axis, pos, size);
    }
    return;
  }

  float gaps = kids.size() > 1 ? spacing * float(kids.size() - 1) : 0.f;
  float totalMin = gaps, totalPref = gaps, totalFlex = 0;
  for (const LayoutSizes& cs : sizes) {
    totalMin += cs.min;
    totalPref += cs.preferred;
    totalFlex += cs.flexible;
  }
  // Too little room: shrink from preferred towards minimum sizes. Room to
  // spare: hand it to flexible children, or move the row by the alignment.
  float t = 1.f, perFlex = 0.f;
  float pos = start;
  if (available < totalPref) {
    // Two children with minimum 50 and preferred 100 in a space of 150 give t = 0.5 and 75 each.
    // Below the total minimum t stays 0 and the row overflows. Equal totals skip the division.
    t = totalPref > totalMin ? Clamp01((available - totalMin) / (totalPref - totalMin)) : 0.f;
  } else if (totalFlex > 0) {
    // Spare room is shared by weight: 80 units between flexible values 1 and 3 become 20 and 60.
    perFlex = (available - totalPref) / totalFlex;
  } else {
    pos += (available - totalPref) * align;
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    const LayoutSizes& cs = sizes[i];
    float slot = cs.min + (cs.preferred - cs.min) * t + cs.flexible * perFlex;
    if (control) {
      SetChildAlongAxis(kids[i], axis, pos, slot);
    } else {
      // An uncontrolled child keeps its size and is aligned inside its slot. Two children 50 wide,
      // both expanded in 200, get slots of 100 and, when centred, an offset of 25.
      float own = kids[i]->size()[axis];
      SetChildAlongAxis(kids[i], axis, pos + (slot - own) * align, own);
    }
    pos += slot + spacing;
  }
}

// Grid ---------------------------------------------------------------------

void GridLayoutGroup::GridShape(float width, int count, int& columns, int& rows) const {
  count = std::max(count, 0);
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
    // Rounds up, so 7 children in 3 columns take 3 rows.
    rows = (count + columns - 1) / columns;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    columns = std::max(1, (count + rows - 1) / rows);
  } else {
    float inner = width - padding.left - padding.right;
    // A row of n cells has n - 1 gaps, so one extra spacing makes the division come out even: 320
    // wide with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small addend keeps
    // rounding error from losing the last column.
    columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = (count + columns - 1) / columns;
  }
}

// The preferred width cannot come from the current width, so a flexible grid aims for a near
// square: 10 children ask for 4 columns. Height does use the current width, so that must be
// settled first.
LayoutSizes GridLayoutGroup::Sizes(RectTransform& self, int axis) {
  int n = static_cast<int>(LayoutChildren(self).size());
  LayoutSizes s;
  if (axis == 0) {
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount)
      cols = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount)
      cols = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    else
      cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(float(n)))));
    float pad = padding.left + padding.right;
    s.min = pad + cellSize.x;
    s.preferred = pad + cols * cellSize.x + (cols - 1) * spacing.x;
  } else {
    int cols = 1, rows = 0;
    GridShape(self.size().x, n, cols, rows);
    float pad = padding.top + padding.bottom;
    // An empty grid has no rows, and the max keeps its gap count from going negative, which leaves
    // only the padding.
    s.min = s.preferred = pad + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  }
  return s;
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  auto kids = LayoutChildren(self);
  if (kids.empty()) return;
  vec2 size = self.size();
  int cols = 1, rows = 1;
  GridShape(size.x, static_cast<int>(kids.size()), cols, rows);
  // Aligns by the columns really filled, so two children in a grid five columns wide are centred
  // as a pair.
  int usedCols = std::min<int>(cols, static_cast<int>(kids.size()));
  float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  float x0 = padding.left + (size.x - padding.left - padding.right - blockW) * AlignmentOnAxis(0);
  float y0 = padding.top + (size.y - padding.top - padding.bottom - blockH) * AlignmentOnAxis(1);
  for (size_t i = 0; i < kids.size(); ++i) {
    // Cells fill left to right, then down: with 3 columns, child 4 lands in column 1 of row 1.
    int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    SetChildAlongAxis(kids[i], 0, x0 + col * (cellSize.x + spacing.x), cellSize.x);
    SetChildAlongAxis(kids[i], 1, y0 + row * (cellSize.y + spacing.y), cellSize.y);
  }
}

// Fitter -------------------------------------------------------------------

void ContentSizeFitter::Fit(RectTransform& self) {
  // Width is fitted before height, so a grid on the same object counts its rows at the new width.
  for (int axis = 0; axis < 2; ++axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    LayoutSizes s = GetLayoutSizes(&self, axis);
    float want = mode == FitMode::MinSize ? s.min : s.preferred;
    // The tolerance stops tiny rounding differences from resizing the object on every pass.
    if (std::abs(self.size()[axis] - want) > 1e-3f) self.SetSizeWithCurrentAnchors(Axis(axis), want);
  }
}

}  // namespace eng::ui
