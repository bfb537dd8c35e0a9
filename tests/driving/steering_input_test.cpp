// The on-screen steering wheel: the finger's angle accumulates on either
// side of the centre, stops at the maximum, springs back a fixed step per
// frame once let go, ignores a finger resting in the dead zone and lets go
// when it is hidden. Touches come through the real input and event path.

#include "driving/steering_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_test_helpers.h"

namespace {

using eng::vec2;
using game::SteeringInput;

struct Wheel : ui_test::UiWorld {
  ui_test::b::Node node = ui_test::b::Fill(canvas, "Wheel", eng::vec4(1.f)).Raycast(true);
  SteeringInput* wheel = nullptr;
  vec2 centre{0.f};
  Wheel() {
    node.At(ui_test::b::Anchor::Center).Size(400, 400);
    wheel = node.go->AddComponent<SteeringInput>();
    Step();
    centre = wheel->steeringWheelCenter;
  }
  // The picture's turn in degrees, positive to the right.
  float shown() const {
    float z = node.transform()->eulerAngles().z;
    return z > 180.f ? 360.f - z : -z;
  }
  // A point at `bearing` degrees clockwise from straight up, `r` pixels out.
  vec2 At(float bearing, float r = 100.f) const {
    float a = glm::radians(bearing);
    return centre + vec2(std::sin(a), std::cos(a)) * r;
  }
};

TEST(SteeringInput, CentreIsTheWheelsPositionOnScreenAndTheDeadZoneIsSquared) {
  Wheel w;
  EXPECT_NEAR(w.centre.x, 640.f, 0.5f);  // the middle of the 1280 x 720 test screen
  EXPECT_NEAR(w.centre.y, 360.f, 0.5f);
  EXPECT_FLOAT_EQ(w.wheel->steeringWheelCenterDeadZoneRadius, 25.f);
  EXPECT_FLOAT_EQ(w.wheel->FingerAngle(w.centre), 0.f) << "a tap on the centre has no angle";
  EXPECT_NEAR(w.wheel->FingerAngle(w.At(135)), 135.f, 1e-3f);
  EXPECT_NEAR(w.wheel->FingerAngle(w.At(-135)), 135.f, 1e-3f) << "unsigned on both sides";
}

TEST(SteeringInput, ReleasedAtThirtyDegreesItIsBackInTwoFramesAndThePictureFollows) {
  Wheel w;
  w.wheel->steeringWheelAngle = 30.f;
  w.Step();
  EXPECT_FLOAT_EQ(w.wheel->steeringWheelAngle, 10.f);
  EXPECT_NEAR(w.shown(), 10.f, 1e-3f);
  EXPECT_NEAR(w.wheel->input, 10.f / 270.f, 1e-6f);
  w.Step();
  EXPECT_EQ(w.wheel->steeringWheelAngle, 0.f);
  EXPECT_NEAR(w.shown(), 10.f, 1e-3f) << "the frame that centres the wheel does not turn the picture";
  w.Step();
  EXPECT_NEAR(w.shown(), 0.f, 1e-3f);
  EXPECT_EQ(w.wheel->input, 0.f);
}

TEST(SteeringInput, CirclingTheWheelAccumulatesOnBothSidesAndStopsAtTheMaximum) {
  Wheel w;
  w.Down(w.At(0), 3);
  // Clockwise round the right half, across the bottom and up the left: 330 degrees.
  for (float b = 15; b <= 330; b += 15) w.Move(w.At(b), 3);
  EXPECT_FLOAT_EQ(w.wheel->steeringWheelAngle, 270.f);
  EXPECT_FLOAT_EQ(w.wheel->input, 1.f);
  EXPECT_FLOAT_EQ(w.wheel->GetSteeringWheelInput(), 1.f);
  // Back the other way: it turns left from the clamp at once.
  w.Move(w.At(300), 3);
  EXPECT_NEAR(w.wheel->steeringWheelAngle, 240.f, 1e-3f);
  w.Up(w.At(300), 3);
  EXPECT_FALSE(w.wheel->steeringWheelPressed);
  for (int i = 0; i < 14; ++i) w.Step();
  EXPECT_EQ(w.wheel->steeringWheelAngle, 0.f) << "240 degrees spring back in twelve frames and a bit";
}

TEST(SteeringInput, TurningLeftGivesANegativeInput) {
  Wheel w;
  w.Down(w.At(0), 1);
  for (float b = -15; b >= -90; b -= 15) w.Move(w.At(b), 1);
  EXPECT_NEAR(w.wheel->steeringWheelAngle, -90.f, 1e-3f);
  EXPECT_NEAR(w.wheel->input, -90.f / 270.f, 1e-5f);
  EXPECT_NEAR(w.shown(), -90.f, 1e-3f);
}

TEST(SteeringInput, AFingerRestingInTheDeadZoneDoesNotTurnButLaterMovesCountFromThere) {
  Wheel w;
  w.Down(w.At(0), 2);
  w.Move(w.centre + vec2(3, 1), 2);  // 3.2 pixels from the centre, at about 72 degrees
  EXPECT_EQ(w.wheel->steeringWheelAngle, 0.f);
  EXPECT_NEAR(w.wheel->steeringWheelTempAngle, 71.57f, 0.01f);
  w.Move(w.At(90), 2);
  EXPECT_NEAR(w.wheel->steeringWheelAngle, 90.f - 71.57f, 0.01f);
}

TEST(SteeringInput, HidingAHeldWheelLetsGoAtOnceButTheAngleReturnsOnlyOnceFree) {
  Wheel w;
  w.Down(w.At(0), 4);
  w.Move(w.At(60), 4);
  w.Move(w.At(100), 4);
  ASSERT_NEAR(w.wheel->steeringWheelAngle, 100.f, 1e-3f);
  w.wheel->SetActive(false);
  EXPECT_FALSE(w.wheel->steeringWheelPressed);
  EXPECT_EQ(w.wheel->input, 0.f);
  EXPECT_NEAR(w.wheel->steeringWheelAngle, 100.f, 1e-3f);
  w.Up(w.At(100), 4);
  w.wheel->SetActive(true);
  w.Step();
  EXPECT_NEAR(w.wheel->steeringWheelAngle, 80.f, 1e-3f);
}

TEST(SteeringInput, OnlyTheFingerThatGrabbedTheWheelTurnsIt) {
  Wheel w;
  w.Down(w.At(0), 5);
  w.Move(w.At(40), 5);
  w.Down(w.At(-90), 6);  // a second finger lands on the rim
  w.Move(w.At(-120), 6);
  EXPECT_NEAR(w.wheel->steeringWheelAngle, 40.f, 1e-3f);
  w.Up(w.At(-120), 6);
  EXPECT_TRUE(w.wheel->steeringWheelPressed) << "the first finger still holds it";
}

TEST(SteeringInput, ResizedWheelIsMeasuredFromItsNewCentre) {
  Wheel w;
  w.node.rect->SetAnchoredPosition({300, 0});  // the player made it bigger: it moved
  w.Step();
  vec2 c = eng::vec2(w.node.transform()->position());
  w.Down(c + vec2(0, 100), 7);
  w.Move(c + vec2(100, 0), 7);
  EXPECT_NEAR(w.wheel->steeringWheelAngle, 90.f, 0.5f);
}

}  // namespace
