/*
 * Turns on-screen pedals, steering controls, tilt, keyboard and gamepad into one set of driving
 * inputs and hands it to the active player vehicle. Update runs the chain: under the Mobile
 * controller type it shows the controls of the chosen mode and sums their values, then clamps gas
 * and steering, merges in the ramped desktop inputs and applies the result. The mode lives in the
 * global VehicleSettings, so a switch made here shows on the next Update. Start has to record the
 * brake's place before the tilt layout moves it.
 */
#include "platform/vehiclephysics/mobile_drive_buttons.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/touch_joystick.h"
#include "platform/input/virtual_axes.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehiclephysics/drive_button.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"
#include "platform/vehiclephysics/vehicle_settings.h"

namespace eng {

namespace {
// Process-wide and shared by all instances, so it outlives a component; the registered reset puts
// it back to 0.
float gTilt = 0;
[[maybe_unused]] const bool kResetRegistered = ProcessState::AddReset("tilt axis", [] { gTilt = 0; });

// A missing button reads as 0, so Update can sum the controls without testing each one.
float In(const Ref<DriveButton>& b) { return b ? b->input : 0.f; }

ui::RectTransform* RectOf(Component* c) { return c ? c->gameObject()->GetComponent<ui::RectTransform>() : nullptr; }

// Looked up anew on each call, so a change of active vehicle is followed at once; null when there
// is no scene manager or no active vehicle.
VehicleController* Registered() {
  VehicleSceneManager* m = VehicleSceneManager::Instance();
  return m ? m->activePlayerVehicle.get() : nullptr;
}
}  // namespace

void MobileDriveButtons::SetTiltAxis(float value) { gTilt = std::clamp(value, -1.f, 1.f); }
float MobileDriveButtons::tiltAxis() { return gTilt; }

void MobileDriveButtons::Start() {
  if (ui::RectTransform* rt = RectOf(brakeButton.get())) brakeStart_ = Placement::Of(*rt);
}

MobileDriveButtons::Placement MobileDriveButtons::Placement::Of(const ui::RectTransform& rt) {
  return {rt.anchorMin(), rt.anchorMax(), rt.pivot(), rt.anchoredPosition()};
}

// The position goes in last because it is measured relative to the anchors and pivot.
void MobileDriveButtons::Placement::ApplyTo(ui::RectTransform& rt) const {
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
}

// Runs on every Update in Mobile mode. brakeMoved_ lets the brake be moved once on entering tilt
// mode and put back once on leaving it; without a left button the brake stays put and the flag
// stays false, so nothing is restored.
void MobileDriveButtons::ArrangeControls() {
  using MC = VehicleSettings::MobileController;
  MC mode = VehicleSettings::Instance().mobileController;
  bool buttons = mode == MC::TouchScreen;
  if (leftButton) leftButton->SetActive(buttons);
  if (rightButton) rightButton->SetActive(buttons);
  if (steeringWheel) steeringWheel->SetActive(mode == MC::SteeringWheel);
  if (joystick) joystick->SetActive(mode == MC::Joystick);
  ui::RectTransform* brake = RectOf(brakeButton.get());
  if (mode == MC::Gyro) {
    // With tilt steering the brake takes the left button's place: its
    // anchors and pivot too, since the pedals usually hang from the other
    // corner of the screen than the steering buttons.
    ui::RectTransform* left = RectOf(leftButton.get());
    if (brake && left && !brakeMoved_) {
      Placement::Of(*left).ApplyTo(*brake);
      brakeMoved_ = true;
    }
  } else if (brake && brakeMoved_) {
    brakeStart_.ApplyTo(*brake);
    brakeMoved_ = false;
  }
}

// The ramped values persist in members between calls, so this must run once per frame with that
// frame's dt; a second call would double the ramp speed.
VehicleInputs MobileDriveButtons::ReadDesktop(VehicleController* car, float dt) {
  VehicleInputs in;
  bool up = Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow);
  bool down = Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow);
  bool left = Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow);
  bool right = Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow);
  // Keys are on or off; ramp them like a foot and a hand would.
  keyboardGas_ = MoveTowards(keyboardGas_, up ? 1.f : 0.f, 4.f * dt);
  keyboardBrake_ = MoveTowards(keyboardBrake_, down ? 1.f : 0.f, 6.f * dt);
  float steerTarget = (right ? 1.f : 0.f) - (left ? 1.f : 0.f);
  // Returning to centre or crossing it runs at 5 per second, steering further out at 2.5. From
  // full left (-1) to full right takes 0.2 s to reach 0 and another 0.4 s to reach 1.
  float rate = steerTarget == 0 || steerTarget * keyboardSteer_ < 0 ? 5.f : 2.5f;
  keyboardSteer_ = MoveTowards(keyboardSteer_, steerTarget, rate * dt);
  in.gasInput = keyboardGas_;
  in.brakeInput = keyboardBrake_;
  in.steerInput = keyboardSteer_;
  in.handbrakeInput = Input::GetKey(KeyCode::Space) ? 1.f : 0.f;
  in.leftWheelOnly = Input::GetKey(KeyCode::Z);
  in.rightWheelOnly = Input::GetKey(KeyCode::X);
  if (Input::gamepadConnected()) {
    // The pad fills its own set, so a resting pad does not cancel held keys when the two are
    // merged.
    VehicleInputs pad;
    pad.gasInput = Input::GetGamepadAxis(GamepadAxis::RightTrigger);
    pad.brakeInput = Input::GetGamepadAxis(GamepadAxis::LeftTrigger);
    float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
    pad.steerInput = std::abs(stick) > 0.08f ? stick : 0.f;  // a worn stick never rests exactly at 0
    pad.handbrakeInput = Input::GetGamepadButton(GamepadButton::South) ? 1.f : 0.f;
    pad.leftWheelOnly = Input::GetGamepadButton(GamepadButton::LeftShoulder);
    pad.rightWheelOnly = Input::GetGamepadButton(GamepadButton::RightShoulder);
    in = MergeLargest(in, pad);
  }
  if (car && readActionKeys) {
    if (Input::GetKeyDown(KeyCode::H) || Input::GetGamepadButtonDown(GamepadButton::North)) car->Horn();
    if (Input::GetKeyDown(KeyCode::L) || Input::GetGamepadButtonDown(GamepadButton::West)) {
      // Off, low beam, low and high beam, off.
      if (!car->lowBeamHeadLightsOn) {
        car->lowBeamHeadLightsOn = true;
      } else if (!car->highBeamHeadLightsOn) {
        car->highBeamHeadLightsOn = true;
      } else {
        car->lowBeamHeadLightsOn = car->highBeamHeadLightsOn = false;
      }
    }
  }
  if (readActionKeys && (Input::GetKeyDown(KeyCode::C) || Input::GetGamepadButtonDown(GamepadButton::Back)))
    if (VehicleSceneManager* m = VehicleSceneManager::Instance()) m->ChangeCamera();
  return in;
}

void MobileDriveButtons::Update() {
  const VehicleSettings& settings = VehicleSettings::Instance();
  VehicleController* car = Registered();
  float dt = Time::deltaTime();
  VehicleInputs in;
  if (settings.controllerType == VehicleSettings::ControllerType::Mobile) {
    ArrangeControls();
    in.gasInput = In(gasButton) + In(gradualGasButton);
    in.brakeInput = In(brakeButton);
    in.handbrakeInput = In(handbrakeButton);
    leftGasOnlyInput = In(leftGasOnlyButton);
    rightGasOnlyInput = In(rightGasOnlyButton);
    // The axis is already within -1..1, but sensitivity can push it out again: 0.6 at a
    // sensitivity of 2 gives 1.2, held to 1.
    float tilt = settings.mobileController == VehicleSettings::MobileController::Gyro
                     ? std::clamp(gTilt * settings.gyroSensitivity, -1.f, 1.f)
                     : 0.f;
    // The joystick mode reads the stick's published axis, as any other
    // reader of the virtual axes does.
    float stick = joystick && joystick->activeState() ? VirtualAxes::GetAxis(VirtualAxes::kHorizontal) : 0.f;
    float wheel = steeringWheel ? steeringWheel->input : 0.f;
    // Left counts as negative, so both buttons fully pressed cancel to 0.
    in.steerInput = -In(leftButton) + In(rightButton) + wheel + tilt + stick;
    in.leftWheelOnly = leftGasOnlyInput > 0.1f;
    in.rightWheelOnly = rightGasOnlyInput > 0.1f;
  }
  // Two gas buttons pressed together can sum to 2, and the steering sources can add up past 1 as
  // well.
  in.gasInput = std::clamp(in.gasInput, 0.f, 1.f);
  in.steerInput = std::clamp(in.steerInput, -1.f, 1.f);
  if (readKeyboard) in = MergeLargest(in, ReadDesktop(car, dt));
  lastInputs = in;
  if (car) ApplyVehicleInputs(*car, in);
}

// Index 0 shows the gradual pedal and 1 the plain one; any other index is stored but leaves both
// buttons as they are.
void MobileDriveButtons::GasMode(int index) {
  gasModeIndex = index;
  if (index == 0) {
    if (gasButton) gasButton->SetActive(false);
    if (gradualGasButton) gradualGasButton->SetActive(true);
  } else if (index == 1) {
    if (gasButton) gasButton->SetActive(true);
    if (gradualGasButton) gradualGasButton->SetActive(false);
  }
}

// The value is rounded up, so 0.3 already selects low range and 0 selects high. The base speed is
// latched before maxspeed is cut: 40 becomes 10 in low, and high returns to 40 rather than working
// from the reduced 10.
void MobileDriveButtons::OnHighLowGear(float value) {
  VehicleController* car = Registered();
  if (orgMaxSpeed <= 0 && car) orgMaxSpeed = car->orgMaxSpeed > 0 ? car->orgMaxSpeed : car->maxspeed;
  int n = static_cast<int>(std::ceil(value));
  if (n == 1) {
    highLowGear = HighLowGear::LOW;
    if (car) car->maxspeed = orgMaxSpeed * 0.25f;
  } else if (n == 0) {
    highLowGear = HighLowGear::HIGH;
    if (car) car->maxspeed = orgMaxSpeed;
  }
}

void MobileDriveButtons::SwitchControls() {
  controlsModeIndex = controlsModeIndex > 2 ? 0 : controlsModeIndex + 1;
  ChangeControlsMode();
}

// An index outside 0..3 leaves the current setting unchanged.
void MobileDriveButtons::ChangeControlsMode() {
  using MC = VehicleSettings::MobileController;
  VehicleSettings& s = VehicleSettings::Instance();
  switch (controlsModeIndex) {
    case 0:
      s.mobileController = MC::TouchScreen;
      break;
    case 1:
      s.mobileController = MC::SteeringWheel;
      break;
    case 2:
      s.mobileController = MC::Gyro;
      break;
    case 3:
      s.mobileController = MC::Joystick;
      break;
    default:
      break;
  }
}

}  // namespace eng
