// The camera touch pad: drags become the orbit camera's look input, a
// resting finger stops it, a released flick fades at the friction rate,
// and two fingers on the pad pinch to zoom while drags are blocked.
// Touches come through the real input and event path.

#include "driving/cam_touch_pad.h"

#include <gtest/gtest.h>

#include <cmath>

#include "driving/camera_controller_car.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_test_helpers.h"

namespace {

using eng::vec2;
using game::CameraControllerCar;
using game::CamTouchPad;
namespace b = ui_test::b;

struct Pad : ui_test::UiWorld {
  CamTouchPad* pad = nullptr;
  CameraControllerCar* cam = nullptr;
  b::Node button;
  Pad() {
    b::Node area = b::Fill(canvas, "Pad", eng::vec4(0.f)).Raycast(true);
    pad = area.go->AddComponent<CamTouchPad>();
    auto* camObj = eng::GameObject::Create("Camera");
    cam = camObj->AddComponent<CameraControllerCar>();
    cam->SetEnabled(false);  // only its input and zoom matter here
    pad->cameraController = cam;
    // A control over the pad, like a pedal.
    button = b::Fill(canvas, "Pedal", eng::vec4(1.f)).Raycast(true);
    button.At(b::Anchor::BottomRight).Size(200, 200);
    Step();
  }
  vec2& look() { return cam->cameraInput; }
};

TEST(CamTouchPad, DragSetsTheLookInputOnTheChosenAxes) {
  struct Case {
    game::ControlMovementDirection axes;
    vec2 expected;
  };
  const Case cases[] = {{game::ControlMovementDirection::Both, {30, -12}},
                        {game::ControlMovementDirection::Horizontal, {30, 0}},
                        {game::ControlMovementDirection::Vertical, {0, -12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axes));
    Pad p;
    p.pad->ControlMoveAxis = c.axes;
    p.Down({400, 400}, 1);
    p.Move({430, 388}, 1);
    EXPECT_EQ(p.look(), c.expected);
  }
}

TEST(CamTouchPad, AFingerHeldStillForThreeFramesStopsTheLook) {
  Pad p;
  p.Down({400, 400}, 1);
  p.Move({420, 400}, 1);
  EXPECT_EQ(p.look().x, 20.f);
  p.Step(2);
  EXPECT_EQ(p.look().x, 20.f) << "two quiet frames are still a drag";
  p.Step();
  EXPECT_EQ(p.look().x, 0.f);
}

TEST(CamTouchPad, AFlickKeepsTurningAfterReleaseAndSlowsAtTheFrictionRate) {
  Pad p;
  p.Down({400, 400}, 1);
  p.Move({460, 400}, 1);
  p.Up({460, 400}, 1);
  // The release frame already applied one step of friction.
  float dt = p.fixture.frameTime(), keep = 1.f - 3.f * dt;
  EXPECT_NEAR(p.look().x, 60.f * keep, 1e-3f);
  p.Step(10);
  EXPECT_NEAR(p.look().x, 60.f * std::pow(keep, 11.f), 1e-2f);
  EXPECT_GT(p.look().x, 0.f);

  Pad still;
  still.pad->PreserveInertia = false;
  still.Down({400, 400}, 1);
  still.Move({460, 400}, 1);
  still.Up({460, 400}, 1);
  EXPECT_EQ(still.look(), vec2(0.f)) << "without inertia the release stops it";
}

TEST(CamTouchPad, PinchingApartBringsTheCameraCloserAndBlocksDrags) {
  Pad p;
  float start = p.cam->offset.z;
  p.Down({500, 400}, 1);
  p.Down({700, 400}, 2);
  p.look() = vec2(0.f);
  for (int i = 1; i <= 5; ++i) {
    eng::Input::InjectPointerMove(1, {500.f - 20 * i, 400.f + 3 * i});
    eng::Input::InjectPointerMove(2, {700.f + 20 * i, 400.f + 3 * i});
    p.Step();
  }
  EXPECT_TRUE(p.pad->isTouchCount2);
  EXPECT_LT(p.cam->offset.z, start);
  EXPECT_NEAR(p.pad->touchDist, -40.f, 0.5f);
  // Both fingers slide sideways together: no turning while two are down.
  for (int i = 1; i <= 3; ++i) {
    eng::Input::InjectPointerMove(1, {400.f + 30 * i, 415});
    eng::Input::InjectPointerMove(2, {800.f + 30 * i, 415});
    p.Step();
  }
  EXPECT_EQ(p.look(), vec2(0.f));
  p.Up({490, 415}, 2);
  EXPECT_FALSE(p.pad->isTouchCount2);
  EXPECT_FALSE(p.pad->isDraging);
  p.Move({520, 415}, 1);
  EXPECT_GT(p.look().x, 25.f) << "one finger left: drags turn again";
}

TEST(CamTouchPad, PinchingTogetherMovesItAwayWithinTheZoomLimits) {
  Pad p;
  p.pad->pinchSpeed = 10.f;
  p.Down({300, 400}, 1);
  p.Down({900, 400}, 2);
  for (int i = 1; i <= 10; ++i) {
    eng::Input::InjectPointerMove(1, {300.f + 25 * i, 400});
    eng::Input::InjectPointerMove(2, {900.f - 25 * i, 400});
    p.Step();
  }
  EXPECT_FLOAT_EQ(p.cam->offset.z, 8.f);
}

TEST(CamTouchPad, AFingerOnAnotherControlIsNotPartOfAPinch) {
  // A thumb on a pedal and one finger on the pad are two touches, but the
  // pad must neither zoom nor stop turning.
  Pad p;
  float start = p.cam->offset.z;
  vec2 pedal = ui_test::UiWorld::Centre(p.button);
  p.Down(pedal, 1);
  p.Down({400, 400}, 2);
  for (int i = 1; i <= 4; ++i) {
    eng::Input::InjectPointerMove(1, pedal + vec2(2.f * i, 0));
    eng::Input::InjectPointerMove(2, {400.f + 20 * i, 400});
    p.Step();
  }
  EXPECT_FLOAT_EQ(p.cam->offset.z, start);
  EXPECT_FALSE(p.pad->isTouchCount2);
  EXPECT_EQ(p.look().x, 20.f);
}

}  // namespace
