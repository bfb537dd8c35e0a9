#pragma once
// The driving panel of every driving scene, built on a canvas of its own:
// the steering wheel, arrow buttons, tilt note or joystick bottom left (as
// the controls mode says), the pedals bottom right with the wheelie, horn
// and gear controls above them, the speedometer top right, the lights and
// indicators top centre, pause, camera, controls switch and the modify
// panel top left, the pause panel (controls mode, volumes, wheel size,
// gearbox, drive, throttle and assists) and a first-drive note of the keys.
// The camera touch pad lies behind everything and turns the camera; the
// orbit view joins the driving camera's cycle. Keys and a game controller
// drive through the same inputs.
//
//   game::DrivingPanel panel = game::BuildDrivingPanel(tractor, chaseCamera);
//
// Call it after the tractor and the camera exist, while the scene builds.

#include "platform/core/object.h"

namespace eng {
class GameObject;
class MobileDriveButtons;
class VehicleCamera;
class VehicleController;
}  // namespace eng

namespace game {

class CamTouchPad;
class CameraControllerCar;
class GameUIManager;
class SteeringInput;

struct DrivingPanelOptions {
  // The tractor waits with its engine off for the pulsing start button.
  bool engineOffAtStart = true;
  int touchPadOrder = -10;  // the camera touch pad: under every other canvas
  int sortingOrder = 2;     // the driving controls: above the scene's own, under a mission HUD (5)
  int overlayOrder = 50;    // modify and pause panels: above everything but ads
};

struct DrivingPanel {
  eng::GameObject* canvas = nullptr;
  eng::Ref<GameUIManager> manager;
  eng::Ref<GameUIManager> startButton;  // the start button's own instance
  eng::Ref<eng::MobileDriveButtons> buttons;
  eng::Ref<SteeringInput> wheel;
  eng::Ref<CamTouchPad> touchPad;
  eng::Ref<CameraControllerCar> orbit;
};

DrivingPanel BuildDrivingPanel(eng::VehicleController* tractor, eng::VehicleCamera* camera,
                               const DrivingPanelOptions& options = {});

}  // namespace game
