#pragma once
// TochanRigMount: keeps a tractor riding on the Tochan rig and out of the
// physics' way. The pull is the rig's movement, not the tractors', so:
// - the body is kinematic: it follows the rig, nothing can push it (or, through
//   it, the rig), and it still crosses the finish-line triggers;
// - the vehicle controller's own updates are off: no drive torque, no engine
//   loops of its own (the match plays one engine per tractor) and no wheel
//   rolling of its own, which would overwrite the spin the match gives the
//   wheel models (TochanGameManager::RotateWheel);
// - every frame the wheel models are seated on the ground by position only
//   (suspension and tyre-size lift), leaving their rotation to the match; the
//   front-lift pose after movement then moves the front ones onto its markers.

#include "platform/core/component.h"

namespace game {

class TochanRigMount final : public eng::Component {
 public:
  void Awake() override;
  void Update() override;
};

}  // namespace game
