// Scroll views: the content follows the finger, keeps going after a flick,
// springs back from past the ends, and the mouse wheel scrolls.

#include <gtest/gtest.h>

#include "platform/ui/scroll_rect.h"
#include "ui_test_helpers.h"

namespace {
using namespace ui_test;
using eng::ui::ScrollRect;

// Twenty rows of 100 units in a 400 unit window leave plenty to scroll. The members initialise in
// order: v needs the base's canvas, and sr needs v.
struct ListWorld : UiWorld {
  b::ScrollView v = b::ScrollList(canvas, "List");
  ScrollRect* sr = v.root.Get<ScrollRect>();
  ListWorld() {
    v.root.At(b::Anchor::Center).Size(600, 400);
    for (int i = 0; i < 20; ++i) b::Button(v.content, "Row" + std::to_string(i), "ROW").Layout(-1, 100);
    Step(2);
  }
  // In canvas units: 0 at the top of the list, growing as the content moves up, to maxY at the
  // bottom.
  float y() const { return v.content.rect->anchoredPosition().y; }
  float maxY() const { return v.content.rect->rect().height - v.viewport.rect->rect().height; }
  // A flick upwards: fast moves, then the finger lifts.
  void Flick(float perFrame, int frames) {
    // The finger moves in screen pixels, and one pixel is 1.5 canvas units: Flick(20, 6) travels
    // 120 px, or 180 units.
    vec2 p = Centre(v.viewport);
    Down(p);
    for (int i = 1; i <= frames; ++i) Move(p + vec2(0, perFrame * i));
    Up(p + vec2(0, perFrame * frames));
  }
};

TEST(ScrollView, FlickKeepsMovingAndSlowsDown) {
  ListWorld w;
  w.Flick(20, 6);
  float atRelease = w.y();
  ASSERT_GT(atRelease, 100);
  w.Step(10);
  float later = w.y();
  EXPECT_GT(later, atRelease + 30) << "inertia carries the content on";
  // Both distances cover ten frames, so they compare as speeds.
  float speedEarly = later - atRelease;
  w.Step(10);
  EXPECT_LT(w.y() - later, speedEarly) << "and it slows down";
  w.Step(300);
  EXPECT_EQ(w.sr->velocity(), vec2(0.f));
  EXPECT_LE(w.y(), w.maxY() + 0.5f);
  EXPECT_GE(w.y(), -0.5f);
}

TEST(ScrollView, DraggedPastTheTopItStretchesAndSpringsBack) {
  ListWorld w;
  vec2 p = w.Centre(w.v.viewport);
  w.Down(p);
  for (int i = 1; i <= 10; ++i) w.Move(p - vec2(0, 30.f * i));  // pull down at the top
  EXPECT_LT(w.y(), -10) << "past the end";
  // The finger goes down 300 px, which is 450 canvas units; the content must lag behind that.
  EXPECT_GT(w.y(), -300 * 1.5f) << "rubber band: less than the finger moved";
  w.Up(p - vec2(0, 300));
  w.Step(120);
  EXPECT_NEAR(w.y(), 0, 1);
}

TEST(ScrollView, ClampedNeverLeavesTheEnds) {
  ListWorld w;
  w.sr->movementType = ScrollRect::MovementType::Clamped;
  vec2 p = w.Centre(w.v.viewport);
  w.Down(p);
  for (int i = 1; i <= 10; ++i) {
    w.Move(p - vec2(0, 30.f * i));
    // Checked after every move, since a brief overshoot would be gone by the release.
    EXPECT_GE(w.y(), -0.01f);
  }
  w.Up(p - vec2(0, 300));
}

TEST(ScrollView, MouseWheelScrollsAndNormalisedPositionFollows) {
  ListWorld w;
  EXPECT_NEAR(w.sr->normalizedPosition().y, 1.f, 1e-3f) << "starts at the top";
  // The pointer has to be over the list before the wheel turns, so it gets a frame of its own.
  eng::Input::InjectMouseMove(w.Centre(w.v.viewport));
  w.Step();
  eng::Input::InjectScroll(-3);  // towards the player: further down the list
  w.Step();
  EXPECT_NEAR(w.y(), 3 * w.sr->scrollSensitivity, 0.5f);
  w.sr->SetNormalizedPosition({0, 0});
  // The normalised position runs from 1 at the top to 0 at the bottom, and is applied without
  // waiting for a Step.
  EXPECT_NEAR(w.y(), w.maxY(), 0.5f);
}

}  // namespace
