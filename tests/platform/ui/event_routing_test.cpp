// Taps and drags reach the right widget: the topmost one that takes taps,
// through labels, never a disabled control's neighbour, with every finger
// tracked on its own.

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui_test_helpers.h"

namespace {
using namespace ui_test;
using eng::ui::Button;

struct Clicks {
  int a = 0, b = 0;
};

// Two buttons, B drawn over the right half of A.
struct Overlap : UiWorld {
  Clicks clicks;
  b::Node a = b::Button(canvas, "A", "BUTTON A").At(b::Anchor::Center, {-100, 0}).Size(400, 120);
  b::Node bb = b::Button(canvas, "B", "BUTTON B").At(b::Anchor::Center, {100, 0}).Size(400, 120);
  Overlap() {
    a.OnClick([this] { ++clicks.a; });
    bb.OnClick([this] { ++clicks.b; });
    Step();
  }
  vec2 shared() const { return Centre(canvas); }  // both rectangles cover the centre of the screen
};

TEST(EventRouting, TopmostWidgetTakesTheTap) {
  Overlap w;
  w.Tap(w.shared());
  EXPECT_EQ(w.clicks.b, 1);
  EXPECT_EQ(w.clicks.a, 0);
  // Left part of A, outside B.
  eng::Rect ra = w.a.rect->screenRect();
  w.Tap({ra.x + 20, ra.y + ra.height / 2});
  EXPECT_EQ(w.clicks.a, 1);
  EXPECT_EQ(w.clicks.b, 1);
}

TEST(EventRouting, LaterSiblingMovedBackLosesTheTap) {
  Overlap w;
  w.bb.transform()->SetSiblingIndex(0);  // now drawn under A
  w.Step();
  w.Tap(w.shared());
  EXPECT_EQ(w.clicks.a, 1);
  EXPECT_EQ(w.clicks.b, 0);
}

// A control that cannot be used swallows the tap: nothing behind it fires.
TEST(EventRouting, NonInteractableButtonIgnoresTapsAndShieldsWhatIsBehind) {
  struct Case {
    const char* what;
    std::function<void(Overlap&)> disable;
  };
  const Case cases[] = {
      {"interactable off", [](Overlap& w) { w.bb.Get<Button>()->interactable = false; }},
      {"canvas group not interactable",
       [](Overlap& w) { w.bb.go->AddComponent<eng::ui::CanvasGroup>()->interactable = false; }},
  };
  for (const Case& c : cases) {
    Overlap w;
    c.disable(w);
    w.Step();
    w.Tap(w.shared());
    EXPECT_EQ(w.clicks.b, 0) << c.what;
    EXPECT_EQ(w.clicks.a, 0) << c.what;
  }
}

TEST(EventRouting, HiddenOrTransparentToTapsLetsTheTapThrough) {
  struct Case {
    const char* what;
    std::function<void(Overlap&)> hide;
  };
  const Case cases[] = {
      {"object inactive", [](Overlap& w) { w.bb.go->SetActive(false); }},
      {"group blocks no rays",
       [](Overlap& w) { w.bb.go->AddComponent<eng::ui::CanvasGroup>()->blocksRaycasts = false; }},
      {"button component disabled, face not a target",
       [](Overlap& w) {
         w.bb.Get<Button>()->SetEnabled(false);
         w.bb.Child("Face").Raycast(false);
       }},
  };
  for (const Case& c : cases) {
    Overlap w;
    c.hide(w);
    w.Step();
    w.Tap(w.shared());
    EXPECT_EQ(w.clicks.a, 1) << c.what;
    EXPECT_EQ(w.clicks.b, 0) << c.what;
  }
}

TEST(EventRouting, LabelsPassTapsToTheirButton) {
  Overlap w;
  eng::ui::Text* label = w.bb.text();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->raycastTarget);
  eng::Rect r = label->rectTransform()->screenRect();
  w.Tap({r.x + r.width / 2, r.y + r.height / 2});
  EXPECT_EQ(w.clicks.b, 1);
}

TEST(EventRouting, ReleaseAwayFromThePressedButtonIsNoClick) {
  Overlap w;
  eng::Rect ra = w.a.rect->screenRect();
  w.Down({ra.x + 20, ra.y + 20});
  w.Move({ra.x + 20, ra.y - 200});  // slide off
  w.Up({ra.x + 20, ra.y - 200});
  EXPECT_EQ(w.clicks.a, 0);
  // Pressing A and releasing over B clicks neither.
  w.Down({ra.x + 20, ra.y + 20});
  w.Up(w.shared());
  EXPECT_EQ(w.clicks.a, 0);
  EXPECT_EQ(w.clicks.b, 0);
}

TEST(EventRouting, QuickTapWithinOneFrameStillClicks) {
  Overlap w;
  eng::Input::InjectPointerDown(0, w.shared());
  eng::Input::InjectPointerUp(0, w.shared());
  w.Step(3);
  EXPECT_EQ(w.clicks.b, 1);
}

// The driving screen: one finger holds the pedal while another turns the wheel.
TEST(EventRouting, TwoFingersAreTrackedIndependently) {
  UiWorld w;
  PointerRecorder* pedal = Pad(w.canvas, "Pedal", b::Anchor::BottomRight, {-60, 60}, {220, 300});
  PointerRecorder* wheel = Pad(w.canvas, "Wheel", b::Anchor::BottomLeft, {60, 60}, {400, 400});
  w.Step();
  vec2 pedalAt = w.Centre(b::Node(pedal->gameObject()));
  vec2 wheelAt = w.Centre(b::Node(wheel->gameObject()));

  w.Down(pedalAt, 0);
  EXPECT_TRUE(pedal->held);
  w.Down(wheelAt, 1);
  EXPECT_TRUE(wheel->held);
  for (int i = 1; i <= 6; ++i) w.Move(wheelAt + vec2(15.f * i, 8.f * i), 1);
  EXPECT_TRUE(pedal->held) << "turning the wheel must not release the pedal";
  EXPECT_GE(wheel->beginDrags, 1);
  EXPECT_NEAR(wheel->dragged.x, 90, 1);
  EXPECT_NEAR(wheel->dragged.y, 48, 1);
  EXPECT_EQ(pedal->drags, 0);

  w.Up(wheelAt + vec2(90, 48), 1);
  EXPECT_FALSE(wheel->held);
  EXPECT_EQ(wheel->endDrags, 1);
  EXPECT_TRUE(pedal->held) << "lifting the steering finger must not lift the pedal";
  w.Up(pedalAt, 0);
  EXPECT_FALSE(pedal->held);
  EXPECT_EQ(pedal->downs, 1);
  EXPECT_EQ(pedal->ups, 1);
  EXPECT_EQ(wheel->lastPointer, 1);
}

// A list dragged from one of its cards scrolls and does not press the card.
TEST(EventRouting, DragThatStartsOnACardScrollsTheListInstead) {
  UiWorld w;
  b::ScrollView list = b::ScrollList(w.canvas, "List");
  list.root.At(b::Anchor::Center).Size(600, 400);
  int clicks = 0;
  for (int i = 0; i < 12; ++i)
    b::Button(list.content, "Card" + std::to_string(i), "CARD").Layout(-1, 120).OnClick([&] { ++clicks; });
  w.Step(2);
  b::Node card = list.content.Child("Card1");
  vec2 start = w.Centre(card);
  float before = list.content.rect->anchoredPosition().y;
  w.Down(start);
  for (int i = 1; i <= 8; ++i) w.Move(start + vec2(0, 25.f * i));
  w.Up(start + vec2(0, 200));
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(list.content.rect->anchoredPosition().y, before + 150) << "the content follows the finger up";
  // Once it has come to rest, a plain tap on a card presses it.
  w.Step(120);
  w.Tap(w.Centre(list.viewport));
  EXPECT_EQ(clicks, 1);
}

TEST(EventRouting, CardsScrolledOutOfTheMaskCannotBeTapped) {
  UiWorld w;
  b::ScrollView list = b::ScrollList(w.canvas, "List");
  list.root.At(b::Anchor::Center).Size(600, 300);
  int clicks = 0;
  for (int i = 0; i < 8; ++i)
    b::Button(list.content, "Card" + std::to_string(i), "CARD").Layout(-1, 60).OnClick([&] { ++clicks; });
  w.Step(2);
  // Card 4 lies below the visible part of the list, still on the screen.
  vec2 hidden = w.Centre(list.content.Child("Card4"));
  eng::Rect view = list.viewport.rect->screenRect();
  ASSERT_LT(hidden.y, view.y);
  ASSERT_GT(hidden.y, 0);
  w.Tap(hidden);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
