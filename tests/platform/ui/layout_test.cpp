// Rectangles, the canvas scale and automatic layout: the numbers every
// screen of the game is built from.

#include <gtest/gtest.h>

#include "platform/render/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "ui_test_helpers.h"

namespace {
using namespace ui_test;
using eng::Rect;
using eng::ui::RectTransform;

void ExpectRect(Rect r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 0.51f) << what;
  EXPECT_NEAR(r.y, y, 0.51f) << what;
  EXPECT_NEAR(r.width, w, 0.51f) << what;
  EXPECT_NEAR(r.height, h, 0.51f) << what;
}

TEST(CanvasScale, ReferenceResolutionMatchedOnHeight) {
  eng::ui::CanvasScaler s;
  s.referenceResolution = {1920, 1080};
  s.matchWidthOrHeight = 1;
  EXPECT_NEAR(s.ScaleFor({1280, 720}), 2.f / 3.f, 1e-5f);
  // The width ratio is 2400 / 1920 = 1.25, but with the match at 1 only the height ratio, 1080 /
  // 1080 = 1, counts.
  EXPECT_NEAR(s.ScaleFor({2400, 1080}), 1.f, 1e-5f) << "a wide phone gets more room, not smaller buttons";
  s.matchWidthOrHeight = 0.5f;
  // The ratios are 2 for width and 1 for height, so the scale is 2^0.5 * 1^0.5 = 1.414; a plain
  // average would give 1.5.
  EXPECT_NEAR(s.ScaleFor({3840, 1080}), std::sqrt(2.f), 1e-4f) << "halfway in log space";
  s.uiScaleMode = eng::ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(s.ScaleFor({640, 480}), 1.5f);
}

// No Step runs in this test, so screenRect has to be right as soon as the builder calls return. It
// is in pixels with y running up from the bottom, while sizes and offsets are in canvas units.
TEST(RectTransformMath, AnchorsPivotAndOffsetsPlaceTheRectangleOnScreen) {
  UiWorld w;  // 1280 x 720 screen, canvas scale 2/3
  // 300 x 120 units, pivot on the top-right anchor, 40 units in from the corner.
  b::Node corner = b::Empty(w.canvas, "Corner").At(b::Anchor::TopRight, {-40, -40}).Size(300, 120);
  ExpectRect(corner.rect->screenRect(), 1280 - (40 + 300) * 2.f / 3, 720 - (40 + 120) * 2.f / 3, 200, 80, "top right");
  // Stretched with insets follows the parent.
  b::Node fill = b::Empty(w.canvas, "Fill").Fill(30, 60, 90, 120);
  // The insets are left, bottom, right, top. Left 30 * 2/3 = 20 and bottom 60 * 2/3 = 40 give the
  // origin; the width loses (30 + 90) * 2/3 = 80.
  ExpectRect(fill.rect->screenRect(), 20, 40, 1280 - 80, 720 - 120, "inset fill");
  EXPECT_EQ(fill.rect->offsetMin(), vec2(30, 60));
  EXPECT_EQ(fill.rect->offsetMax(), vec2(-90, -120));
  // A child centred in the corner box, in the box's own units.
  b::Node child = b::Empty(corner, "Child").At(b::Anchor::Center).Size(100, 60);
  eng::Rect cr = child.rect->screenRect(), pr = corner.rect->screenRect();
  EXPECT_NEAR(cr.x + cr.width / 2, pr.x + pr.width / 2, 0.01f);
  EXPECT_NEAR(cr.width, 100 * 2.f / 3, 0.01f);
}

TEST(RectTransformMath, ParentsResizeTheirStretchedChildrenOnTheNextLayout) {
  UiWorld w;
  b::Node box = b::Empty(w.canvas, "Box").At(b::Anchor::Center).Size(600, 300);
  b::Node inner = b::Empty(box, "Inner").Fill(10);
  // The parent changes after the child was made; a stale child would still be 600 - 2 * 10 = 580
  // wide.
  box.Size(900, 300);
  w.Step();
  EXPECT_NEAR(inner.rect->rect().width, 880, 0.01f);
  // The screen changes size (rotation, a resized window): everything follows.
  eng::Screen::SetSize(1920, 1080);
  w.Step();
  EXPECT_NEAR(box.rect->screenRect().width, 900, 0.5f);
  // The size is set through a static call and not on this world, so it is put back for tests that
  // run later in the same process.
  eng::Screen::SetSize(1280, 720);
}

TEST(RectTransformMath, MovingTheTransformDirectlyIsKept) {
  UiWorld w;
  b::Node n = b::Empty(w.canvas, "Dragged").At(b::Anchor::Center).Size(100, 100);
  eng::vec3 p = n.transform()->position();
  // This bypasses anchoredPosition, so the layout has to adopt the new place instead of restoring
  // the old one. At scale 2/3, 60 px / (2/3) = 90 units.
  n.transform()->SetPosition(p + eng::vec3(60, -30, 0));  // screen pixels
  w.Step(2);
  EXPECT_NEAR(n.transform()->position().x, p.x + 60, 0.01f);
  EXPECT_NEAR(n.rect->anchoredPosition().x, 90, 0.01f) << "60 px is 90 canvas units";
}

TEST(LayoutGroups, RowPlacesChildrenWithPaddingSpacingAndAlignment) {
  UiWorld w;
  b::Node row = b::Row(w.canvas, "Row", 20).At(b::Anchor::Center).Size(1000, 200);
  auto* g = row.Get<eng::ui::HorizontalLayoutGroup>();
  g->padding = {30, 30, 10, 10};
  g->childAlignment = eng::TextAnchor::MiddleLeft;
  std::vector<b::Node> kids;
  for (float width : {100.f, 200.f, 150.f}) kids.push_back(b::Empty(row, "Kid").Size(width, 80));
  b::Empty(row, "Ignored").Size(500, 500).go->AddComponent<eng::ui::LayoutElement>()->ignoreLayout = true;
  b::Empty(row, "Hidden").Size(100, 80).Active(false);
  w.Step();
  // The row is 1000 wide about its centre, so its left edge is at -500. The children start at
  // -470, then -470 + 100 + 20 = -350, then -350 + 200 + 20 = -130.
  float x = -500 + 30;
  for (auto& k : kids) {
    Rect r = k.rect->rect();
    eng::vec3 local = k.transform()->localPosition();
    // rect().x is measured from the child's own pivot, so adding the local position gives its left
    // edge in the row's space.
    EXPECT_NEAR(local.x + r.x, x, 0.01f);
    EXPECT_NEAR(local.y, 0, 0.01f) << "middle aligned";
    x += r.width + 20;
  }
}

TEST(LayoutGroups, ControlledSizesShareTheSpaceByFlexibility) {
  UiWorld w;
  b::Node col = b::Column(w.canvas, "Col", 10).At(b::Anchor::Center).Size(400, 610);
  auto* g = col.Get<eng::ui::VerticalLayoutGroup>();
  g->childControlWidth = g->childControlHeight = true;
  g->childForceExpandWidth = true;
  // The arguments are preferred width, preferred height, flexible width and flexible height, with
  // -1 for unset. Without a flexible height this child gets none of the spare space.
  b::Node fixed = b::Empty(col, "Fixed").Layout(-1, 100);
  b::Node one = b::Empty(col, "One").Layout(-1, 100, -1, 1);
  b::Node three = b::Empty(col, "Three").Layout(-1, 100, -1, 3);
  w.Step();
  // 610 - 2 * 10 spacing - 300 preferred = 290 spare, shared 1 : 3.
  EXPECT_NEAR(fixed.rect->rect().height, 100, 0.01f);
  EXPECT_NEAR(one.rect->rect().height, 100 + 290 / 4.f, 0.01f);
  // The heights fill the column exactly: 100 + 172.5 + 317.5 + 2 * 10 = 610.
  EXPECT_NEAR(three.rect->rect().height, 100 + 290 * 3 / 4.f, 0.01f);
  EXPECT_NEAR(fixed.rect->rect().width, 400, 0.01f);
}

TEST(LayoutGroups, GridWithAFitterGrowsWithItsCards) {
  UiWorld w;
  b::ScrollView v = b::ScrollList(w.canvas, "Levels", b::ListLayout::Grid, {140, 170});
  v.root.At(b::Anchor::Center).Size(520, 400);
  for (int i = 0; i < 10; ++i) b::Empty(v.content, "Card");
  w.Step(2);
  auto* grid = v.content.Get<eng::ui::GridLayoutGroup>();
  int cols = 0, rows = 0;
  grid->GridShape(v.content.rect->rect().width, 10, cols, rows);
  // Four columns would need 4 * 140 = 560 for the cells alone, more than the 520 of the list, so
  // ten cards make three columns and four rows.
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(rows, 4);
  EXPECT_NEAR(v.content.rect->rect().height, 12 + 12 + 4 * 170 + 3 * grid->spacing.y, 0.01f);
}

TEST(ImageMesh, RadialFillCoversItsShareOfTheSquare) {
  UiWorld w;
  b::Node n = b::Empty(w.canvas, "Gauge").Size(200, 200);
  auto* img = n.go->AddComponent<eng::ui::Image>();
  img->type = eng::ui::Image::Type::Filled;
  img->fillMethod = eng::ui::Image::FillMethod::Radial360;
  // Sums the triangle areas of the mesh and returns their share of the 200 x 200 square. The
  // absolute value makes the winding irrelevant, and overlapping triangles would count twice and
  // show up as too much. The image keeps the last settings after the call.
  auto area = [&](float fill, int origin, bool clockwise) {
    img->fillAmount = fill;
    img->fillOrigin = origin;
    img->fillClockwise = clockwise;
    const eng::ui::UiMesh& m = img->GetMesh(1.f);
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      vec2 p0 = m.vertices[m.indices[i]].position, p1 = m.vertices[m.indices[i + 1]].position,
           p2 = m.vertices[m.indices[i + 2]].position;
      a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) / 2;
    }
    return a / (200.f * 200.f);
  };
  // The fill runs by angle; every eighth of a turn covers an eighth of the square.
  for (float f : {0.f, 0.125f, 0.25f, 0.5f, 0.875f, 1.f})
    for (int origin = 0; origin < 4; ++origin)
      for (bool cw : {true, false}) EXPECT_NEAR(area(f, origin, cw), f, 0.002f) << f << " " << origin << " " << cw;
  // In between, the edge of the fill points at the angle: 0.1 from the bottom,
  // clockwise, ends 36 degrees past straight down, towards the left.
  area(0.1f, 0, true);
  // The call above left the fill at 0.1. That is no multiple of an eighth, so its share of the
  // area is not 0.1 but 100 * 72.7 / 2 / 40000 = 0.091; hence the angle is tested instead.
  const auto& m = img->GetMesh(1.f);
  vec2 end = m.vertices.back().position;
  // Straight down is -90 degrees with y up, and clockwise lowers the angle: 0.1 * 360 = 36 gives
  // -126.
  EXPECT_NEAR(std::atan2(end.y, end.x) * 180 / 3.14159265f, -90 - 36, 0.2f);
  // Clockwise from the top, a quarter is the top-right quadrant.
  area(0.25f, 2, true);
  for (const auto& v : img->GetMesh(1.f).vertices) {
    EXPECT_GE(v.position.x, -1e-3f);
    EXPECT_GE(v.position.y, -1e-3f);
  }
}

TEST(TextWidget, RichSpeedometerLabelAndHindiHaveGlyphs) {
  UiWorld w;
  b::Node speed =
      b::Label(w.canvas, "Speed", "120\n<size=70%>KM/H", b::Style::Title()).At(b::Anchor::Center).Size(300, 200);
  b::Node hindi = b::Label(w.canvas, "Hindi", "ट्रैक्टर खरीदें", b::Style::Body()).At(b::Anchor::Top).Size(600, 80);
  w.Step();
  auto* t = speed.text();
  EXPECT_EQ(t->visibleText(), "120\nKM/H");
  EXPECT_EQ(t->lastLayout().lineCount, 2);
  // Three digits and the four characters of KM/H; neither the line break nor the size tag yields a
  // glyph.
  EXPECT_EQ(t->lastLayout().glyphs.size(), 7u);
  EXPECT_FALSE(hindi.text()->lastLayout().glyphs.empty());
  EXPECT_GT(eng::ui::UiSystem::Current()->stats().graphics, 0);
}

}  // namespace
