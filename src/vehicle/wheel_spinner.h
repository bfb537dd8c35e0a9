#pragma once
// Carried by every wheel-spinner template. The spinner sits on the tyre's
// turning part, so it needs no motion of its own; it only remembers which
// physics wheel it belongs to.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class VehicleWheel;
}

namespace game {

class TireProfile;

class WheelSpinner final : public eng::Component {
 public:
  eng::Ref<eng::VehicleWheel> wheelCollider;  // set when the spinner is placed

  // Removes the spinner's object (with whatever hangs on it).
  void DestroySpinner();
  // Called after placing; spinners ride on the tyre's turning part already,
  // so there is nothing to follow.
  void CreateFollowTrans(TireProfile* profile);
};

}  // namespace game
