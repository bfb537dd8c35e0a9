// Lights on customisation parts follow the tractor's light state: head-lamp
// dip, brake glow with and without a park light, indicators by side with
// the shared tick, and the lens-flare brightness by distance and angle.

#include <gtest/gtest.h>

#include <algorithm>

#include "driving/extra_light_attach.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_light.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

using game::ExtraLightAttach;
using LightType = game::ExtraLightAttach::LightType;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Instantiates a tractor from the shared test content and lets each test hang lamps on it. A test
// sets light, brake or direction fields on the car, steps frames, and reads the intensity, range,
// cone and flare that ExtraLightAttach wrote. A new lamp needs one frame before it is checked,
// since that is when it finds the car and looks for the tractor's own lamps. The inertia given to
// a lamp decides whether its intensity glides or arrives within a frame.
class ExtraLightTest : public ::testing::Test {
 protected:
  // Declared first so that it is built before the content and tractor and destroyed after the
  // members below it.
  GameFixture game{FixtureOptions{.gameScenes = false, .runObjects = false}};
  tractor_fixture::Content content = tractor_fixture::MakeContent();
  eng::GameObject* tractor = nullptr;
  eng::VehicleController* car = nullptr;

  void SetUp() override {
    tractor = eng::Instantiate(*tractor_fixture::MakeTractor(content));
    car = tractor->GetComponent<eng::VehicleController>();
    game.StepFrames(1);
  }

  // A part lamp on the tractor's bumper mount, `x` metres to the side.
  ExtraLightAttach* Lamp(LightType type, float x = 0.f, float inertia = 1.f) {
    eng::Transform* mount = tractor->transform()->Find("BumperRoot");
    eng::GameObject* go = tractor_fixture::Child(mount, "Lamp", {x, 0.f, 0.f});
    // The Light goes on before the component that drives it. Type and inertia are set afterwards,
    // but still before the lamp's first frame.
    go->AddComponent<eng::Light>()->type = eng::LightType::Spot;
    auto* lamp = go->AddComponent<ExtraLightAttach>();
    lamp->lightType = type;
    lamp->inertia = inertia;
    return lamp;
  }
  // One of the tractor's own package lamps.
  void OwnLamp(LightType type) {
    // Tests call this before the new lamp's first frame, so that the lamp can find it when it
    // starts.
    eng::GameObject* go = tractor_fixture::Child(tractor->transform(), "OwnLamp");
    go->AddComponent<eng::VehicleLight>()->lightType = type;
  }
};

}  // namespace

TEST_F(ExtraLightTest, StartFindsTheTractorAndFitsALensFlare) {
  auto flareAsset = eng::Flare::Default();
  ExtraLightAttach* lamp = Lamp(LightType::HeadLight);
  lamp->flare = flareAsset;
  // The light gets the flare too, so that its removal at start can be seen.
  lamp->gameObject()->GetComponent<eng::Light>()->flare = flareAsset;
  game.StepFrames(1);
  EXPECT_EQ(lamp->carController.get(), car);
  ASSERT_TRUE(lamp->lensFlare);
  EXPECT_FLOAT_EQ(lamp->lensFlare->fadeSpeed, 20.f);
  EXPECT_EQ(lamp->lensFlare->color, eng::vec4(1.f));
  EXPECT_EQ(lamp->lensFlare->flare, flareAsset);
  EXPECT_EQ(lamp->light->flare, nullptr) << "the element draws the flare, not the light";
  EXPECT_FALSE(lamp->highBeamLightFound);
  EXPECT_FALSE(lamp->parkLightFound);

  // A non-zero value makes the reset visible. Switching the object off and on must clear it at
  // once, with no frame in between.
  lamp->light->intensity = 0.7f;
  lamp->gameObject()->SetActive(false);
  lamp->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(lamp->light->intensity, 0.f) << "enabling starts dark";
}

TEST_F(ExtraLightTest, HeadLampDipsAtLowBeamAndStraightensAtHighBeam) {
  ExtraLightAttach* lamp = Lamp(LightType::HeadLight);
  game.StepFrames(1);
  car->lowBeamHeadLightsOn = true;
  game.StepFrames(1);
  // Pitch, range and cone are checked after a single frame because they switch at once. Intensity
  // glides at inertia 1, so it gets a full second to reach 0.5.
  EXPECT_NEAR(lamp->transform()->localEulerAngles().x, 10.f, 1e-3f);
  EXPECT_FLOAT_EQ(lamp->light->range, 50.f);
  EXPECT_FLOAT_EQ(lamp->light->spotAngle, 90.f);
  game.StepSeconds(1.f);
  EXPECT_NEAR(lamp->light->intensity, 0.5f, 1e-3f);
  // Low beam stays on here, so this also shows that high beam takes precedence when both are set.
  car->highBeamHeadLightsOn = true;
  game.StepFrames(1);
  EXPECT_NEAR(lamp->transform()->localEulerAngles().x, 0.f, 1e-3f);
  EXPECT_FLOAT_EQ(lamp->light->range, 100.f);
  EXPECT_FLOAT_EQ(lamp->light->spotAngle, 45.f);
  car->lowBeamHeadLightsOn = car->highBeamHeadLightsOn = false;
  game.StepSeconds(1.f);
  EXPECT_NEAR(lamp->light->intensity, 0.f, 1e-3f);
}

TEST_F(ExtraLightTest, HeadLampLeavesTheBeamToTheTractorsOwnHighBeam) {
  OwnLamp(LightType::HighBeamHeadLight);
  ExtraLightAttach* lamp = Lamp(LightType::HeadLight);
  game.StepFrames(1);
  EXPECT_TRUE(lamp->highBeamLightFound);
  car->lowBeamHeadLightsOn = car->highBeamHeadLightsOn = true;
  // With a high-beam lamp on the tractor itself, this one keeps its range of 50 even with both
  // beams on, instead of going to 100.
  game.StepFrames(2);
  EXPECT_NEAR(lamp->transform()->localEulerAngles().x, 0.f, 1e-3f) << "no dip";
  EXPECT_FLOAT_EQ(lamp->light->range, 50.f);
}

TEST_F(ExtraLightTest, BrakeLampGlowsAtLowBeamOnlyWithoutAParkLight) {
  // The case without a park light has to run first, because the lamp added in the second round is
  // not removed.
  for (bool park : {false, true}) {
    SCOPED_TRACE(park ? "with a park light" : "without a park light");
    if (park) OwnLamp(LightType::ParkLight);
    ExtraLightAttach* lamp = Lamp(LightType::BrakeLight, 0.f, 100.f);  // inertia 100: no glide
    game.StepFrames(1);
    EXPECT_EQ(lamp->parkLightFound, park);
    car->lowBeamHeadLightsOn = true;
    car->brakeInput = 0.f;
    game.StepFrames(1);
    // At low beam the lamp idles at a quarter as a tail light, unless a park light already does
    // that job.
    EXPECT_FLOAT_EQ(lamp->light->intensity, park ? 0.f : 0.25f);
    // A light touch of 0.1 is enough for full brightness; the glow does not scale with the pedal.
    car->brakeInput = 0.1f;
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(lamp->light->intensity, 1.f);
    car->brakeInput = 0.f;
    // Removes the lamp so that the second round starts with a new one, which searches for the park
    // light again.
    eng::Destroy(lamp->gameObject());
  }
}

TEST_F(ExtraLightTest, ReverseAndParkLamps) {
  ExtraLightAttach* reverse = Lamp(LightType::ReverseLight, 0.f, 100.f);
  ExtraLightAttach* park = Lamp(LightType::ParkLight, 0.f, 100.f);
  ExtraLightAttach* high = Lamp(LightType::HighBeamHeadLight, 0.f, 100.f);
  game.StepFrames(1);
  car->direction = -1;
  car->lowBeamHeadLightsOn = true;
  car->highBeamHeadLightsOn = true;
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(reverse->light->intensity, 1.f);
  EXPECT_FLOAT_EQ(park->light->intensity, 0.5f);
  EXPECT_FLOAT_EQ(high->light->intensity, 1.f);
  // A dedicated high-beam lamp reaches 200, twice the range of a head lamp on high beam.
  EXPECT_FLOAT_EQ(high->light->range, 200.f);
  EXPECT_FLOAT_EQ(high->light->spotAngle, 45.f);
}

TEST_F(ExtraLightTest, IndicatorsBlinkOnTheirSideAndShareOneTick) {
  // The sign of the sideways offset decides the side: negative is left.
  ExtraLightAttach* left = Lamp(LightType::Indicator, -0.5f, 100.f);
  ExtraLightAttach* right = Lamp(LightType::Indicator, 0.5f, 100.f);
  game.StepFrames(1);
  ASSERT_TRUE(left->indicatorSound);
  EXPECT_EQ(left->indicatorSound.get(), right->indicatorSound.get()) << "one tick source per tractor";
  EXPECT_NE(tractor->transform()->Find("All Audio Sources/Indicator Sound AudioSource"), nullptr);

  struct Case {
    eng::IndicatorsOn state;
    bool leftBlinks, rightBlinks;
  } cases[] = {{eng::IndicatorsOn::Left, true, false},
               {eng::IndicatorsOn::Right, false, true},
               {eng::IndicatorsOn::All, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    car->indicatorsOn = c.state;
    // The extremes start at the opposite ends so that the first sample replaces them.
    float leftMax = 0, leftMin = 1, rightMax = 0, rightMin = 1;
    bool ticked = false;
    for (int f = 0; f < 120; ++f) {  // two blink cycles
      game.StepFrames(1);
      // A single sample could fall in the dark half, so each lamp's highest and lowest values over
      // the run are compared. A lamp on the idle side has to stay below 0.99 throughout.
      leftMax = std::max(leftMax, left->light->intensity);
      leftMin = std::min(leftMin, left->light->intensity);
      rightMax = std::max(rightMax, right->light->intensity);
      rightMin = std::min(rightMin, right->light->intensity);
      // The tick may sound for only part of a cycle, so hearing it in one frame is enough.
      ticked = ticked || left->indicatorSound->isPlaying();
      EXPECT_LE(car->indicatorTimer, 1.f + 1e-3f);
    }
    EXPECT_EQ(leftMax > 0.99f, c.leftBlinks);
    EXPECT_EQ(rightMax > 0.99f, c.rightBlinks);
    EXPECT_LT(leftMin, 0.01f) << "dark in the second half of each second";
    EXPECT_LT(rightMin, 0.01f);
    EXPECT_EQ(left->indicatorsOn, c.state);
    EXPECT_TRUE(ticked);
  }
  car->indicatorsOn = eng::IndicatorsOn::Off;
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(car->indicatorTimer, 0.f) << "off resets the tractor's blink timer";
  EXPECT_FLOAT_EQ(left->light->intensity, 0.f);
}

// a = 4 / distance; brightness = a * base * ((300 - 3 * angle) / 300) / 3,
// times the light's intensity.
TEST_F(ExtraLightTest, FlareBrightnessFallsWithTheViewingAngle) {
  ExtraLightAttach* lamp = Lamp(LightType::HighBeamHeadLight, 0.f, 100.f);
  eng::GameObject* camera = eng::GameObject::Create("Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<eng::Camera>();
  car->highBeamHeadLightsOn = true;
  game.StepFrames(2);
  // Full intensity is needed first, because the flare's final brightness is multiplied by it.
  ASSERT_FLOAT_EQ(lamp->light->intensity, 1.f);
  const eng::vec3 origin = lamp->transform()->position();
  const eng::vec3 forward = lamp->transform()->forward();
  const eng::vec3 up = lamp->transform()->up();
  struct Case {
    float angle, expected;
  } cases[] = {{1.f, 0.495f}, {30.f, 0.35f}, {100.f, 0.f}, {120.f, -0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // The axis is perpendicular to the forward direction, so the camera ends up exactly the wanted
    // angle off the beam.
    const eng::vec3 dir = eng::AngleAxis(c.angle, glm::normalize(glm::cross(forward, up))) * forward;
    camera->transform()->SetPosition(origin + dir * 4.f);
    game.StepFrames(4);  // at least one refresh (30 per second)
    EXPECT_NEAR(lamp->finalFlareBrightness, c.expected, 1e-3f);
    EXPECT_NEAR(lamp->lensFlare->brightness, c.expected * lamp->light->intensity, 1e-3f);
  }
  EXPECT_EQ(lamp->mainCamera.get(), camera->GetComponent<eng::Camera>());

  ExtraLightAttach* external = Lamp(LightType::External, 0.f, 100.f);
  external->transform()->SetLocalEulerAngles({0.f, 90.f, 0.f});         // angle does not matter
  external->gameObject()->GetComponent<eng::Light>()->intensity = 1.f;  // external lamps keep their own
  camera->transform()->SetPosition(external->transform()->position() + eng::vec3(0.f, 0.f, 8.f));
  game.StepFrames(5);
  // At 8 metres a is 0.5. The factor 297 / 300 is the one for 1 degree, used although the lamp is
  // turned by 90, and the result is 0.2475.
  EXPECT_NEAR(external->finalFlareBrightness, 0.5f * 1.5f * (297.f / 300.f) / 3.f, 1e-4f);
  EXPECT_NEAR(external->lensFlare->brightness, external->finalFlareBrightness, 1e-4f);
}
