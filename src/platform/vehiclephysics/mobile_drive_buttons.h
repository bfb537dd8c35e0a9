#pragma once
// The driving controls of a gameplay screen: on-screen pedals and steering
// (buttons, tilt, steering wheel or joystick, as the global settings say),
// the one-side drive buttons, the range lever and the throttle-mode switch.
// On desktop the keyboard and a gamepad feed the same inputs: arrows or
// WASD, Space handbrake, Z / X one-side drive; the sticks and triggers of a
// game controller likewise. With `readActionKeys` H sounds the horn, L steps
// the headlights and C changes the camera (a control panel that offers
// these itself turns it off and maps the keys to its own buttons). In tilt
// mode on a desktop, which has no tilt sensor, the arrow keys and the stick
// stand in for the tilt. The touch controls and the desktop ones merge per
// axis with the larger input winning (MergeLargest), and every frame the
// result goes to the registered player tractor through the one input path
// (ApplyVehicleInputs).

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/vehiclephysics/vehicle_input.h"

namespace eng::ui {
class RectTransform;
}

namespace eng {

class DriveButton;
class SteeringWheelControl;
class TouchJoystick;
class VehicleController;

enum class HighLowGear { HIGH = 0, LOW = 1 };

class MobileDriveButtons final : public Component {
 public:
  // --- controls (any may be missing) ---
  Ref<DriveButton> gasButton, gradualGasButton, brakeButton, leftButton, rightButton, handbrakeButton;
  Ref<DriveButton> leftGasOnlyButton, rightGasOnlyButton;
  Ref<SteeringWheelControl> steeringWheel;
  Ref<TouchJoystick> joystick;
  Ref<GameObject> startEngineButtonGo;  // not used by code
  Ref<Component> gameUIManager;         // not used by code
  bool readKeyboard = true;             // desktop keys and gamepad add to the on-screen controls
  bool readActionKeys = true;           // H horn, L lights, C camera

  // --- state ---
  HighLowGear highLowGear = HighLowGear::HIGH;
  float leftGasOnlyInput = 0, rightGasOnlyInput = 0;
  int controlsModeIndex = 0;  // 0 touch buttons, 1 steering wheel, 2 tilt, 3 joystick
  int gasModeIndex = 0;
  float orgMaxSpeed = 0;     // the tractor's base top speed, latched on the first use of the range lever
  VehicleInputs lastInputs;  // what went to the tractor this frame

  // The tilt axis (-1..1) a device's accelerometer feeds; tests set it.
  static void SetTiltAxis(float value);
  static float tiltAxis();

  void GasMode(int index);
  void OnHighLowGear(float value);
  void SwitchControls();
  void ChangeControlsMode();
  void OnStartEngineClick() {}

  void Start() override;
  void Update() override;

 private:
  VehicleInputs ReadDesktop(VehicleController* car, float dt);
  void ArrangeControls();
  // Where a control hangs in its parent: enough to put one control in another's place.
  struct Placement {
    vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.f};
    static Placement Of(const ui::RectTransform& rt);
    void ApplyTo(ui::RectTransform& rt) const;
  };
  Placement brakeStart_;
  bool brakeMoved_ = false;
  float keyboardSteer_ = 0;
  float keyboardGas_ = 0, keyboardBrake_ = 0;
};

}  // namespace eng
