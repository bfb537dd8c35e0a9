// Input as game code sees it frame by frame, fed through the same injection
// path the window host, tests and automation scripts use.

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/game_fixture.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::TouchPhase;

// Drives the static Input interface the way a frame loop would: each test injects raw events,
// steps the fixture's game by whole frames, and reads the resulting state back. The order matters,
// since the checks are about what the frame just stepped shows and what has lapsed by the next
// one. googletest builds a new fixture for each test, so every test starts with its own game, with
// gameScenes and runObjects switched off.
class InputTest : public ::testing::Test {
 protected:
  testing_support::GameFixture game{{.gameScenes = false, .runObjects = false}};
};

TEST_F(InputTest, QuickTapBeforeAFrameStillShowsBeganThenEnded) {
  // Both events land before the first step, yet each phase must get its own frame and its own
  // position. If they collapsed into one frame, code that polls once per frame would miss the tap.
  Input::InjectPointerDown(0, {100, 200});
  Input::InjectPointerUp(0, {104, 203});
  game.StepFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, eng::vec2(100, 200));
  game.StepFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, eng::vec2(104, 203));
  game.StepFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, DragMovesWithDeltaThenHoldsStill) {
  Input::InjectPointerDown(3, {10, 10});
  game.StepFrames(1);
  Input::InjectPointerMove(3, {20, 15});
  // The delta is measured across the frame: from (10, 10) to (30, 25) gives (20, 15), not the (10,
  // 10) of this last move.
  Input::InjectPointerMove(3, {30, 25});
  game.StepFrames(1);
  eng::Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, eng::vec2(20, 15)) << "both moves of the frame add up";
  EXPECT_EQ(t.startPosition, eng::vec2(10, 10));
  game.StepFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, eng::vec2(0));
  EXPECT_GT(Input::GetTouch(0).duration, 0.f);
  // Two fingers at once keep separate ids.
  Input::InjectPointerDown(4, {500, 300});
  game.StepFrames(1);
  // Finger 3 was never lifted, so it keeps index 0 and the new finger comes second. The index is a
  // place in the list; fingerId is the identity.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndEscapeIsBack) {
  Input::InjectKeyPress(KeyCode::Escape);  // down and up before the frame
  game.StepFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::backPressed());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  // The release is held over to this frame, so the down and up edges never share one.
  game.StepFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  game.StepFrames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

  Input::InjectKeyDown(KeyCode::W);
  game.StepFrames(3);
  EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "a held key stays held";
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999))) << "out-of-range keys read as up, not out of bounds";
}

TEST_F(InputTest, TypedTextAndGamepadForOneFrame) {
  Input::InjectText("Ram");
  Input::InjectText("\xE0\xA4\xB0");  // Devanagari RA
  Input::InjectGamepadConnected(true);
  Input::InjectGamepadAxis(eng::GamepadAxis::LeftX, 1.7f);
  Input::InjectGamepadButton(eng::GamepadButton::South, true);
  game.StepFrames(1);
  EXPECT_EQ(Input::inputString(), "Ram\xE0\xA4\xB0");
  EXPECT_TRUE(Input::gamepadConnected());
  // The injected 1.7 must come out limited to 1.
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(eng::GamepadAxis::LeftX), 1.f);
  EXPECT_TRUE(Input::GetGamepadButtonDown(eng::GamepadButton::South));
  game.StepFrames(1);
  // Text and the down edge lapse after one frame, while the button still reads held because no
  // release was injected.
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FALSE(Input::GetGamepadButtonDown(eng::GamepadButton::South));
  EXPECT_TRUE(Input::GetGamepadButton(eng::GamepadButton::South));
  Input::InjectGamepadConnected(false);
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(eng::GamepadAxis::LeftX), 0.f) << "an unplugged pad reads neutral";
}

TEST_F(InputTest, MouseButtonsAndScroll) {
  Input::InjectMouseButton(0, true, {50, 60});
  // A click is injected twice, as a button and as a pointer, and the touch must carry the mouse
  // id.
  Input::InjectPointerDown(Input::kMousePointerId, {50, 60}, true);
  Input::InjectScroll(2);
  game.StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), eng::vec2(50, 60));
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 2.f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetTouch(0).isMouse);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMousePointerId);
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.f);
  EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
