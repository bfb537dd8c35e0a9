// The touch joystick publishes its position as the virtual axes
// "Horizontal" and "Vertical" while held and 0 once let go; RotateObject
// turns its object from them by a fixed step per frame.

#include "driving/rotate_object.h"

#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/input/touch_joystick.h"
#include "platform/input/virtual_axes.h"
#include "platform/ui/ui_test_helpers.h"

namespace {

using eng::vec2;
using eng::VirtualAxes;
namespace b = ui_test::b;

// Tests the touch joystick, the axes it publishes and the object turned by them, from finger
// position to angle. Stick builds a 300 unit base with a 100 unit knob on it and sets handle and
// radius before the first Step; centre and scale are read after that frame, when the canvas has
// been laid out. Finger offsets are given in canvas units times scale, so against the radius of
// 100 an offset of 50 reads as 0.5. VirtualAxes is static and outlives each world, so values left
// in it would reach the next test.
struct Stick : ui_test::UiWorld {
  b::Node base = b::Fill(canvas, "Stick", eng::vec4(1.f)).Raycast(true);
  b::Node knob;
  eng::TouchJoystick* stick = nullptr;
  vec2 centre{0.f};
  float scale = 1.f;
  Stick() {
    base.At(b::Anchor::BottomLeft, {100, 100}).Size(300, 300);
    knob = b::Fill(base, "Knob", eng::vec4(1.f)).At(b::Anchor::Center).Size(100, 100);
    stick = base.go->AddComponent<eng::TouchJoystick>();
    stick->handle = knob.transform();
    stick->radius = 100.f;
    Step();
    centre = Centre(base);
    scale = eng::ui::Canvas::FindRoot(base.go)->scaleFactor();
  }
};

TEST(TouchJoystick, PublishesTheVirtualAxesWhileHeldAndCentresOnRelease) {
  Stick s;
  s.Down(s.centre, 2);
  // 50 of 100 units right gives 0.5 and 25 down gives -0.25, so up is positive.
  s.Move(s.centre + vec2(50, -25) * s.scale, 2);
  EXPECT_NEAR(VirtualAxes::GetAxis("Horizontal"), 0.5f, 1e-3f);
  EXPECT_NEAR(VirtualAxes::GetAxis("Vertical"), -0.25f, 1e-3f);
  EXPECT_NEAR(s.knob.rect->anchoredPosition().x, 50.f, 1e-2f) << "the knob follows in canvas units";
  // Four times the radius would give 4 without the limit at the rim.
  s.Move(s.centre + vec2(400, 0) * s.scale, 2);
  EXPECT_NEAR(VirtualAxes::GetAxis("Horizontal"), 1.f, 1e-4f) << "held at the rim";
  s.Up(s.centre + vec2(400, 0) * s.scale, 2);
  EXPECT_EQ(VirtualAxes::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(s.knob.rect->anchoredPosition(), vec2(0.f));

  // The press alone publishes a value, with no move needed: 80 of 100 units gives 0.8.
  s.Down(s.centre + vec2(0, 80) * s.scale, 3);
  EXPECT_NEAR(VirtualAxes::GetAxis("Vertical"), 0.8f, 1e-3f);
  s.stick->SetActive(false);  // another controls mode hid it under the finger
  EXPECT_EQ(VirtualAxes::GetAxis("Vertical"), 0.f);
  // Finger 3 was never lifted, so its touch is dropped here and not left to the next test.
  eng::Input::Reset();
}

TEST(VirtualAxes, UnknownAxesReadZeroAndValuesAreKeptInRange) {
  VirtualAxes::Reset();
  EXPECT_EQ(VirtualAxes::GetAxis("Throttle"), 0.f);
  VirtualAxes::SetAxis("Horizontal", 3.f);
  EXPECT_EQ(VirtualAxes::GetAxis("Horizontal"), 1.f);
  // NaN fails every comparison, so a plain range check can let it through; it has to read as 0.
  VirtualAxes::SetAxis("Horizontal", std::nanf(""));
  EXPECT_EQ(VirtualAxes::GetAxis("Horizontal"), 0.f);
  VirtualAxes::Reset();
}

TEST(RotateObject, TurnsByAFixedStepPerFrameFromTheAxes) {
  ui_test::UiWorld w;
  auto* go = eng::GameObject::Create("Turntable");
  auto* rot = go->AddComponent<game::RotateObject>();
  VirtualAxes::SetAxis("Horizontal", 0.5f);
  VirtualAxes::SetAxis("Vertical", 1.f);
  // Two frames at 15 degrees times the axis: yaw 2 * 0.5 * 15 = 15, rotationY 2 * 1 * 15 = 30. A
  // pitch of -30 reads back as 330.
  w.Step(2);
  eng::vec3 e = go->transform()->localEulerAngles();
  EXPECT_NEAR(e.y, 15.f, 1e-3f) << "7.5 degrees a frame";
  EXPECT_FLOAT_EQ(rot->rotationY, 30.f);
  EXPECT_NEAR(e.x, 330.f, 1e-3f) << "pitch is minus rotationY";
  // Twelve frames in all would make 180 without the limit of 60.
  w.Step(10);
  EXPECT_FLOAT_EQ(rot->rotationY, 60.f) << "clamped";

  rot->axes = game::RotationAxes::MouseX;
  // Four frames of 7.5 give a yaw of 30. The pitch has to stay 0 although rotationY still holds 60
  // and the vertical axis is at 1.
  go->transform()->SetLocalEulerAngles({0, 0, 0});
  w.Step(4);
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 30.f, 1e-3f);
  EXPECT_NEAR(go->transform()->localEulerAngles().x, 0.f, 1e-3f) << "yaw only";

  rot->axes = game::RotationAxes::MouseY;
  // Started from the 60 left above, two frames of -15 would end at 30 and not at -30.
  rot->rotationY = 0;
  VirtualAxes::SetAxis("Vertical", -1.f);
  w.Step(2);
  EXPECT_FLOAT_EQ(rot->rotationY, -30.f);
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 30.f, 1e-3f) << "keeps its yaw";
  VirtualAxes::Reset();
}

}  // namespace
