// The tractor's own lamps follow its light state, and the scene registry
// knows the player's tractor and camera.

#include <gtest/gtest.h>

#include "platform/render/light.h"
#include "platform/vehiclephysics/drive_world.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_light.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"

namespace {

using drive_test::DriveWorld;
using eng::vec3;
using LT = eng::VehicleLight::LightType;

// Drives a reference tractor through its light and brake inputs and reads back the intensity of
// the lamps among its children, then checks how a tractor and a camera end up in the scene
// registry. Inputs are plain fields on the controller, and their effect is read only after the
// world has been stepped. The lamp cases share one tractor, so each has to start from cleared
// inputs.
TEST(VehicleLights, LampsFollowTheTractorsLightState) {
  DriveWorld w;
  w.Flat();
  eng::ReferenceVehicleOptions o;
  o.sounds = false;
  eng::GameObject* t = eng::BuildReferenceTractor(o);
  auto* car = t->GetComponent<eng::VehicleController>();
  w.Step();
  auto lamps = [&](LT type) {
    std::vector<eng::VehicleLight*> out;
    for (auto* l : t->GetComponentsInChildren<eng::VehicleLight>())
      if (l->lightType == type) out.push_back(l);
    return out;
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    LT type;
    float left, right;  // settled intensity of the lamps on each side
  };
  const Case cases[] = {
      {"all off", [&] {}, LT::HeadLight, 0.f, 0.f},
      {"low beam", [&] { car->lowBeamHeadLightsOn = true; }, LT::HeadLight, 0.5f, 0.5f},
      {"tail lamps glow with the low beam", [&] { car->lowBeamHeadLightsOn = true; }, LT::BrakeLight, 0.25f, 0.25f},
      {"braking", [&] { car->brakeInput = 1; }, LT::BrakeLight, 1.f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before switched on, or the low beam would still light the lamps during
    // the braking case.
    car->lowBeamHeadLightsOn = car->highBeamHeadLightsOn = false;
    car->brakeInput = 0;
    c.set();
    w.Seconds(1.f);
    car->brakeInput = c.what == std::string("braking") ? 1.f : 0.f;
    for (eng::VehicleLight* l : lamps(c.type)) {
      // The lamp position is taken into the tractor's own space, so a negative x means left
      // whichever way the tractor faces.
      bool left = car->transform()->InverseTransformPoint(l->transform()->position()).x < 0;
      EXPECT_NEAR(l->intensity(), left ? c.left : c.right, 0.02f);
    }
  }
  // Left indicator: the left lamps blink (on in the first half second of
  // each second), the right ones stay dark.
  car->brakeInput = 0;
  car->indicatorsOn = eng::IndicatorsOn::Left;
  // The extremes start at the wrong end: leftMax at 0 and leftMin at 1, so the left checks can
  // pass only if a lamp was really seen bright and later dark.
  float leftMax = 0, rightMax = 0, leftMin = 1;
  for (int i = 0; i < 100; ++i) {
    w.Step();
    for (eng::VehicleLight* l : lamps(LT::Indicator)) {
      bool left = car->transform()->InverseTransformPoint(l->transform()->position()).x < 0;
      if (left) {
        leftMax = std::max(leftMax, l->intensity());
        // The first 21 steps don't count towards the minimum, so a lamp still dark at the start
        // can't pass for one that blinked off.
        if (i > 20) leftMin = std::min(leftMin, l->intensity());
      } else {
        rightMax = std::max(rightMax, l->intensity());
      }
    }
  }
  EXPECT_GT(leftMax, 0.9f);
  EXPECT_LT(leftMin, 0.1f);
  EXPECT_LT(rightMax, 0.05f);
}

TEST(VehicleRegistry, ThePlayersTractorAndCameraRegisterThemselves) {
  DriveWorld w;
  w.Flat();
  w.Tractor();
  auto* camGo = eng::GameObject::Create("Camera");
  auto* cam = camGo->AddComponent<eng::VehicleCamera>();
  w.Step();
  eng::VehicleSceneManager* m = eng::VehicleSceneManager::Instance();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->activePlayerVehicle.get(), w.car);
  EXPECT_EQ(m->activePlayerCamera.get(), cam);
  EXPECT_EQ(cam->playerCar.get(), w.car);
  using M = eng::VehicleCamera::CameraMode;
  // Each ChangeCamera call moves on by one mode, so the order of this list is part of the check.
  for (M expected : {M::FPS, M::TOP, M::TPS}) {
    m->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, expected);
  }
  // The registry must let go of a destroyed tractor; the pointer is tested after a step.
  eng::Destroy(w.tractor);
  w.Step();
  EXPECT_FALSE(m->activePlayerVehicle);
}

}  // namespace
