#pragma once
// The one set of driving inputs every driver produces: the on-screen
// buttons, the keyboard and gamepad, an autopilot, a test. They all reach a
// tractor through ApplyVehicleInputs, which honours the tractor's
// can-control and external-control flags.

namespace eng {

class VehicleController;

struct VehicleInputs {
  float gasInput = 0;          // 0..1
  float brakeInput = 0;        // 0..1
  float steerInput = 0;        // -1 (left) .. 1 (right)
  float handbrakeInput = 0;    // 0..1
  bool leftWheelOnly = false;  // drive the left wheels, brake the right ones
  bool rightWheelOnly = false;
};

// Two drivers at once (a finger on the screen and a key, a gamepad and an
// autopilot): per axis the larger input wins, steering by its size with its
// own sign, so neither fights the other and neither can push past full.
VehicleInputs MergeLargest(const VehicleInputs& a, const VehicleInputs& b);

// Writes the inputs when the tractor can be controlled and is not driven by
// an external controller; answers whether it did.
bool ApplyVehicleInputs(VehicleController& controller, const VehicleInputs& inputs);

}  // namespace eng
