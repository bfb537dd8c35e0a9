#pragma once
// The package's global settings, shared by every tractor and the on-screen
// controls: transmission behaviour, which controls drive, and the indicator
// tick. One instance for the whole run (the control panel writes it).

#include <memory>

namespace eng {

class AudioClip;

class VehicleSettings {
 public:
  enum class ControllerType { Keyboard = 0, Mobile = 1, Custom = 2 };
  // The on-screen layout: touch buttons 0, tilt 1, steering wheel 2, joystick 3.
  enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

  static VehicleSettings& Instance();
  // Back to the defaults (tests, a new run).
  static void Reset();

  ControllerType controllerType = ControllerType::Mobile;
  MobileController mobileController = MobileController::TouchScreen;
  bool automaticGear = true;     // the gearbox shifts itself
  bool autoReverse = true;       // holding the brake at a standstill selects reverse; then the pedals swap
  float gyroSensitivity = 2.5f;  // tilt: steering per unit of the tilt axis
  std::shared_ptr<AudioClip> indicatorClip;
};

}  // namespace eng
