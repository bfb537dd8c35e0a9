/*
 * Awake makes the tractor's body kinematic and silences and disables its vehicle controller once;
 * Update then calls the wheels itself to keep their models seated.
 */
#include "tochan/tochan_rig_mount.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"

namespace game {

void TochanRigMount::Awake() {
  if (auto* rb = gameObject()->GetComponent<eng::Rigidbody>()) {
    rb->SetKinematic(true);
    rb->SetInterpolate(false);  // it follows the rig's transform, nothing to smooth
  }
  if (auto* car = gameObject()->GetComponent<eng::VehicleController>()) {
    // The three sources are optional, so each is checked before it is stopped.
    for (eng::AudioSource* s : {car->engineSoundHigh.get(), car->engineSoundHighOff.get(), car->engineSoundIdle.get()})
      if (s) s->Stop();
    car->SetEnabled(false);
  }
}

void TochanRigMount::Update() {
  auto* car = gameObject()->GetComponent<eng::VehicleController>();
  if (!car) return;
  // Wheels that are disabled are skipped and get no alignment here.
  for (eng::VehicleWheel* w : car->AllWheels())
    if (w->enabled()) w->WheelAlignPosOnly();
}

}  // namespace game
