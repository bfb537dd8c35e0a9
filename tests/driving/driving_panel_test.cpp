// The whole driving panel on a real tractor: the on-screen wheel reaches
// the tractor's steering within the frame of the touch, the pedal can be
// held while the wheel turns, the keys call the panel's own handlers, the
// orbit view joins the camera cycle and the touch pad turns it, and the
// start button waits for the player.

#include "scenes/driving_panel_ui.h"

#include <gtest/gtest.h>

#include <cmath>

#include "driving/cam_touch_pad.h"
#include "driving/camera_controller_car.h"
#include "driving/game_ui_manager.h"
#include "driving/keyboard_hint.h"
#include "driving/steering_input.h"
#include "gameflow/global_manager.h"
#include "missions/level_manager.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_system.h"
#include "platform/vehiclephysics/drive_world.h"
#include "platform/vehiclephysics/mobile_drive_buttons.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "scenes/scene_ids.h"
#include "support/game_fixture.h"

namespace {

using eng::vec2;

// Puts a tractor on flat ground, adds a main camera, builds the driving panel for both and runs
// one frame, so tests start with a working screen. Most tests then inject touches or keys, step
// the world so that they are handled, and read the result from the car, the camera or the panel's
// parts. Input, time scale and saved preferences are reached through static calls rather than
// through this struct, so a test that changes them has to mind what it leaves behind.
struct Rig {
  drive_test::DriveWorld w;
  eng::VehicleCamera* camera = nullptr;
  game::DrivingPanel panel;
  Rig() {
    w.Flat();
    w.Tractor();
    auto* camObj = eng::GameObject::Create("Main Camera");
    camObj->AddComponent<eng::Camera>();
    camera = camObj->AddComponent<eng::VehicleCamera>();
    // The builder takes both the car and the camera, so they have to exist by now.
    panel = game::BuildDrivingPanel(w.car, camera);
    w.Step();
  }
  // Looks the widget up at each call, so the point matches the current layout.
  vec2 Centre(const char* name) { return eng::ui::WidgetCenter(eng::ui::FindWidget(name)); }
  // Some tests end with fingers or keys still down; without the reset these would stay held in the
  // shared input state.
  ~Rig() { eng::Input::Reset(); }
};

TEST(DrivingPanel, TheWheelSteersTheTractorInTheFrameOfTheTouchWhileThePedalIsHeld) {
  Rig r;
  EXPECT_FALSE(r.w.car->engineRunning) << "the tractor waits for the start button";
  // Press and release get a frame each, so the button sees a full click.
  eng::Input::InjectPointerDown(1, r.Centre("StartEngine"));
  r.w.Step();
  eng::Input::InjectPointerUp(1, r.Centre("StartEngine"));
  r.w.Step();
  EXPECT_TRUE(r.w.car->engineRunning);
  EXPECT_FALSE(r.panel.startButton->gameObject()->activeSelf());
  EXPECT_TRUE(r.panel.manager->gameObject()->activeSelf());

  // Pointer 2 stays down for the rest of the test; the wheel uses pointer 3 so that the two
  // touches are tracked apart.
  eng::Input::InjectPointerDown(2, r.Centre("GasPedal"));
  // The run-up gets the tractor rolling, since a standing one would not change its heading.
  r.w.Seconds(1.5f);
  vec2 c = r.panel.wheel->steeringWheelCenter;
  // The grab needs its own frame before the move, because the turn is measured from where the
  // finger landed. From (0, 60) to (60, 0) is a quarter circle about the centre, and 90 of 270
  // degrees gives an input of 0.333.
  eng::Input::InjectPointerDown(3, c + vec2(0, 60));
  r.w.Step();
  eng::Input::InjectPointerMove(3, c + vec2(60, 0));
  r.w.Step();
  // One frame: the wheel turned 90 degrees and the tractor already has a third of full lock.
  EXPECT_NEAR(r.panel.wheel->input, 90.f / 270.f, 1e-3f);
  EXPECT_NEAR(r.w.car->steerInput, 90.f / 270.f, 1e-3f);
  EXPECT_GT(r.w.car->gasInput, 0.9f) << "the pedal finger is still down";
  float before = r.w.heading();
  r.w.Seconds(2.f);
  EXPECT_GT(r.w.heading() - before, 5.f) << "turned right";
}

TEST(DrivingPanel, KeysCallThePanelsOwnHandlers) {
  Rig r;
  // The lights go from off to low to low plus high, so a key handled twice would already show the
  // high beam.
  eng::Input::InjectKeyPress(eng::KeyCode::L);
  r.w.Step();
  EXPECT_TRUE(r.w.car->lowBeamHeadLightsOn);
  EXPECT_FALSE(r.w.car->highBeamHeadLightsOn) << "one step of the cycle, not two";
  eng::Input::InjectKeyPress(eng::KeyCode::Q);
  r.w.Step();
  EXPECT_EQ(r.w.car->indicatorsOn, eng::IndicatorsOn::Left);
  eng::ui::Image* lamp =
      eng::ui::FindWidget("IndicatorLeft")->transform()->Find("Icon")->gameObject()->GetComponent<eng::ui::Image>();
  r.w.car->indicatorTimer = 0.2f;  // the lit half of the blink
  r.w.Step();
  EXPECT_GT(lamp->color.g, 0.9f);
  EXPECT_LT(lamp->color.r, 0.5f) << "the left indicator's button blinks green";
  // The number keys count from one and the transmission modes from zero, so key 2 picks mode 1.
  eng::Input::InjectKeyPress(eng::KeyCode::Alpha2);
  r.w.Step();
  EXPECT_EQ(r.panel.manager->transmissionIndex, 1);
  EXPECT_TRUE(r.w.car->semiAutomaticGear);
  eng::Input::InjectKeyPress(eng::KeyCode::Return);
  r.w.Step();
  EXPECT_TRUE(r.w.car->engineRunning);
  eng::Input::InjectKeyPress(eng::KeyCode::P);
  r.w.Step();
  EXPECT_TRUE(r.panel.manager->paused());
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  // This key arrives in the same frame as the Escape that ends the pause and must still be
  // dropped. If it counted, the cycle would move on from low and the high beam would be lit at the
  // end.
  eng::Input::InjectKeyPress(eng::KeyCode::L);  // ignored while paused
  eng::Input::InjectKeyPress(eng::KeyCode::Escape);
  r.w.Step();
  EXPECT_FALSE(r.panel.manager->paused());
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_TRUE(r.w.car->lowBeamHeadLightsOn);
  EXPECT_FALSE(r.w.car->highBeamHeadLightsOn);
}

TEST(DrivingPanel, TheOrbitViewJoinsTheCameraCycleAndThePadTurnsIt) {
  Rig r;
  using Mode = eng::VehicleCamera::CameraMode;
  const Mode cycle[] = {Mode::FPS, Mode::TOP, Mode::ORBIT, Mode::TPS};
  for (Mode m : cycle) {
    // No frame is stepped in this loop: the mode and the orbit component's enabled flag must both
    // change within the call.
    r.panel.manager->ChangeCamera();
    EXPECT_EQ(r.camera->cameraMode, m);
    EXPECT_EQ(r.panel.orbit->enabled(), m == Mode::ORBIT);
  }
  // Set on the camera directly, not through the panel; the step that follows lets the orbit view
  // take over before its angle is read.
  r.camera->SetCameraMode(Mode::ORBIT);
  r.w.Step();
  float yaw = r.panel.orbit->rotationAngle;
  eng::Input::InjectPointerDown(4, {640, 400});
  r.w.Step();
  for (int i = 1; i <= 5; ++i) {
    // Drags 75 units to the right in five frames, ending at x = 715, so the pad gets a series of
    // small moves.
    eng::Input::InjectPointerMove(4, {640.f + 15 * i, 400});
    r.w.Step();
  }
  EXPECT_GT(r.panel.orbit->rotationAngle, yaw + 1.f);
  eng::Transform* cam = r.camera->transform();
  // Only the ground distance counts; the camera's height is left out.
  vec2 flat(cam->position().x - r.w.car->transform()->position().x,
            cam->position().z - r.w.car->transform()->position().z);
  EXPECT_LT(glm::length(flat), 9.f) << "the orbit camera sits close to the tractor";
}

TEST(DrivingPanel, ThePadLiesUnderEveryOtherCanvasAndPauseOverEverything) {
  Rig r;
  // A mission's result screen: a button in the middle, on a HUD canvas.
  namespace b = eng::ui::build;
  b::Node hud = b::Canvas("Hud", 5);
  int clicks = 0;
  b::Button(hud, "NextButton", "NEXT").At(b::Anchor::Center).Size(400, 120).OnClick([&] { ++clicks; });
  b::Node scene = b::Canvas("SceneControls", 0);
  // Placed 300 below the centre so that it does not overlap the other button, and on a canvas of
  // order 0 to cover the lowest case.
  b::Node reset = b::Button(scene, "Reset", "RESET").At(b::Anchor::Center, {0, -300}).Size(300, 100);
  // Runs a frame with the new canvases before their positions are read.
  r.w.Step();
  vec2 centre = eng::ui::WidgetCenter(hud.Child("NextButton").go);
  eng::Input::InjectPointerDown(1, centre);
  r.w.Step();
  eng::Input::InjectPointerUp(1, centre);
  r.w.Step();
  EXPECT_EQ(clicks, 1) << "the HUD's button, not the camera pad";
  eng::GameObject* hit = eng::ui::UiSystem::Current()->Raycast(eng::ui::WidgetCenter(reset.go)).gameObject;
  ASSERT_TRUE(hit);
  // The ray may hit a child of the button, such as its label, so both count.
  EXPECT_TRUE(hit == reset.go || hit->transform()->IsChildOf(reset.transform())) << hit->name();

  r.panel.manager->PauseState(true);
  r.w.Step();
  hit = eng::ui::UiSystem::Current()->Raycast(centre).gameObject;
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->transform()->IsChildOf(r.panel.manager->pauseScreen->transform())) << "pause covers the HUD";
  r.panel.manager->PauseState(false);

  // Time stopped by the result screen: the pause key leaves it stopped.
  eng::Time::SetTimeScale(0.f);
  eng::Input::InjectKeyPress(eng::KeyCode::P);
  r.w.Step();
  EXPECT_FALSE(r.panel.manager->paused());
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  // The time scale is global and would otherwise stay at zero.
  eng::Time::SetTimeScale(1.f);
}

TEST(DrivingPanel, TheKeyNoteShowsOnTheFirstDriveOnlyAndADrivingKeyClosesIt) {
  Rig r;
  // Passing true includes inactive objects, which is how a closed note can still be found and
  // checked.
  auto notes = [] { return eng::Runtime::Current().FindAll<game::KeyboardHint>(true); };
  ASSERT_EQ(notes().size(), 1u);
  EXPECT_TRUE(notes()[0]->gameObject()->activeInHierarchy());
  eng::Input::InjectKeyDown(eng::KeyCode::W);
  r.w.Step();
  EXPECT_FALSE(notes()[0]->gameObject()->activeInHierarchy()) << "the first driving key closes it";
  EXPECT_EQ(eng::PrefsStore::GetInt("Drive_Keys_Hint_Shown", 0), 1);
  // The next drive (another panel on the same saved data) starts without it.
  game::BuildDrivingPanel(r.w.car, r.camera);
  r.w.Step();
  auto all = notes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_FALSE(all[0]->gameObject()->activeInHierarchy());
  EXPECT_FALSE(all[1]->gameObject()->activeInHierarchy());
}

TEST(DrivingPanel, ControlsModesShowTheirLayout) {
  Rig r;
  auto shown = [](const char* name) {
    eng::GameObject* go = eng::ui::FindWidget(name);
    // A widget that was not built counts as hidden, the same as an inactive one.
    return go && go->activeInHierarchy();
  };
  // Exactly one layout is shown per mode. The tilt column comes last although tilt is mode 2 and
  // the joystick mode 3.
  const struct {
    int mode;
    bool wheel, arrows, joystick, tilt;
  } cases[] = {{0, true, false, false, false},
               {1, false, true, false, false},
               {2, false, false, false, true},
               {3, false, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    r.panel.manager->ChangeControls(c.mode);
    r.w.Step();
    EXPECT_EQ(shown("SteeringWheel"), c.wheel);
    EXPECT_EQ(shown("SteerLeft"), c.arrows);
    EXPECT_EQ(shown("Joystick"), c.joystick);
    EXPECT_EQ(shown("TiltNote"), c.tilt);
  }
}

}  // namespace

namespace {

TEST(DrivingPanel, TheDrivingSceneFindsTheTractorTheRunnerSpawns) {
  testing_support::GameFixture game;
  auto* run = game::GlobalManager::Instance();
  // The choice of mode and vehicle is made before loading, because the scene spawns its tractor
  // from it.
  run->gameplayMode = 0;
  run->vehicleIndex = 0;
  game.LoadScene(game::kDrivingScene);
  game.StepSeconds(0.5f);
  game::LevelManager* level = game.Find<game::LevelManager>(true);
  ASSERT_TRUE(level && level->tractor);
  auto* orbit = game.Find<game::CameraControllerCar>(true);
  ASSERT_TRUE(orbit);
  EXPECT_EQ(orbit->target.get(), level->tractor->transform());
  EXPECT_FALSE(level->tractor->engineRunning) << "the tractor waits for the start button";
  EXPECT_FALSE(eng::ui::FindWidget("BackButton")) << "the pause panel has the way back";
  eng::Input::InjectKeyPress(eng::KeyCode::Return);
  game.StepFrames(2);
  EXPECT_TRUE(level->tractor->engineRunning);
  auto* panel = game.Find<game::GameUIManager>();
  ASSERT_TRUE(panel);
  panel->GoToMainMenu();
  // The scene change needs frames to complete; pointers taken from the driving scene are not used
  // after this.
  game.StepFrames(2);
  EXPECT_EQ(game.runtime().scenes().activeScene()->buildIndex(), game::kMenuScene);
  // There is no Rig here to reset the input in its destructor.
  eng::Input::Reset();
}

}  // namespace
