// The orbit camera: angles wrap and clamp, the zoom stays within its
// limits, and the camera sits behind the orbit point with the target in
// front of it.

#include "driving/camera_controller_car.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "support/game_fixture.h"

namespace {

using eng::vec3;
using game::CameraControllerCar;

testing_support::FixtureOptions Empty() {
  testing_support::FixtureOptions o;
  o.gameScenes = false;
  o.runObjects = false;
  return o;
}

// Members initialise in declaration order, so the fixture has to stay first: the two objects are
// created inside the game it sets up. The start angles go onto the camera before the component is
// added, and the target is set before any frame runs.
struct Orbit {
  testing_support::GameFixture game{Empty()};
  eng::GameObject* target = eng::GameObject::Create("Tractor");
  eng::GameObject* camObj = eng::GameObject::Create("Camera");
  CameraControllerCar* cam = nullptr;
  explicit Orbit(vec3 startEuler = vec3(0.f)) {
    target->transform()->SetPosition({10, 0, 5});
    camObj->transform()->SetEulerAngles(startEuler);
    cam = camObj->AddComponent<CameraControllerCar>();
    cam->target = target->transform();
  }
};

// Whole turns are taken off or added: 190 - 360 = -170 and 725 - 720 = 5. Both ends of the range
// stay as they are, so 180 and -180 are not folded into one, and infinities and NaN give 0.
TEST(CameraControllerCar, WrapAngleTakesAnyAngleIntoHalfTurns) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float in, out;
  } cases[] = {{0, 0},     {190, -170},  {-190, 170}, {350, -10}, {360, 0},  {540, 180},
               {180, 180}, {-180, -180}, {725, 5},    {inf, 0},   {-inf, 0}, {nan, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_NEAR(CameraControllerCar::WrapAngle(c.in), c.out, 1e-3f);
  }
  // Near the top of the float range, neighbouring values lie far more than 360 apart, so
  // subtracting single turns would change nothing. Only the range is checked here.
  float huge = CameraControllerCar::WrapAngle(3.4e38f);
  EXPECT_GE(huge, -180.f);
  EXPECT_LE(huge, 180.f);
}

// The wrap has to come before the pitch limit: 350 - 360 = -10 is within range, while clamping 350
// first would give 50.
TEST(CameraControllerCar, AStartPitchOfMinusTenBeginsAt350AndWrapsOnTheFirstFrame) {
  Orbit o(vec3(-10, 30, 0));
  o.cam->defaultRotation = o.camObj->transform()->rotation();
  o.cam->ResetRotation();
  EXPECT_NEAR(o.cam->tiltAngle, 350.f, 1e-3f);
  EXPECT_NEAR(o.cam->rotationAngle, 30.f, 1e-3f);
  o.game.StepFrames(1);
  EXPECT_NEAR(o.cam->tiltAngle, -10.f, 1e-3f);
}

TEST(CameraControllerCar, PitchStopsAtFiftyEitherWayAndYawWrapsPastHalfATurn) {
  Orbit o;
  o.game.StepFrames(1);
  o.cam->cameraInput = {0, -2000};
  o.game.StepFrames(30);
  EXPECT_FLOAT_EQ(o.cam->tiltAngle, 50.f);
  o.cam->cameraInput = {0, 2000};
  o.game.StepFrames(30);
  EXPECT_FLOAT_EQ(o.cam->tiltAngle, -50.f);

  o.cam->cameraInput = {0, 0};
  o.cam->rotationAngle = 179.f;
  float dt = o.game.frameTime();
  // Yaw turns 5 degrees per second per unit of input. At 60 frames a second this is 24 units, and
  // 179 + 2 = 181 wraps to -179.
  o.cam->cameraInput = {2.f / (5.f * dt), 0};  // two degrees in one frame
  o.game.StepFrames(1);
  EXPECT_NEAR(o.cam->rotationAngle, -179.f, 1e-2f);
}

TEST(CameraControllerCar, ZoomStopsAtTwoAndEight) {
  Orbit o;
  // Twenty steps of 0.7 add up to 14, more than the 6 between the limits.
  for (int i = 0; i < 20; ++i) o.cam->ChangeCamDistance(-0.7f);
  EXPECT_FLOAT_EQ(o.cam->offset.z, 2.f);
  for (int i = 0; i < 20; ++i) o.cam->ChangeCamDistance(0.7f);
  EXPECT_FLOAT_EQ(o.cam->offset.z, 8.f);
}

TEST(CameraControllerCar, SitsBehindTheRaisedOrbitPointLookingAtIt) {
  Orbit o(vec3(20, 90, 0));
  o.cam->offset = {0, 2, 6};
  o.game.StepFrames(1);
  // The orbit point is (10, 2, 5); the camera ends about 2.05 above it and 5.64 towards -X.
  vec3 orbitPoint = o.target->transform()->position() + vec3(0, 2, 0);
  eng::Transform* t = o.camObj->transform();
  EXPECT_NEAR(glm::distance(t->position(), orbitPoint), 6.f, 1e-3f);
  vec3 toPoint = glm::normalize(orbitPoint - t->position());
  EXPECT_NEAR(glm::dot(toPoint, t->forward()), 1.f, 1e-4f);
  EXPECT_GT(t->position().y, orbitPoint.y) << "pitched 20 degrees down onto it";
  EXPECT_LT(t->position().x, orbitPoint.x) << "yaw 90 looks along +X from the -X side";
}

}  // namespace
