#pragma once
// Cheaper shading on the lower graphics qualities, set when its scene
// starts: at medium and low the normal detail and the sky reflections are
// off, and at low the colour-ramp post effect on the same camera is off too.
// Very high keeps whatever the keywords already are.
//
// A quality never stored reads as low, so a machine that never reached the
// garage (where the settings' defaults are stored) starts cheap.

#include "platform/core/component.h"

namespace game {

class AutoGraphics final : public eng::Component {
 public:
  void Start() override;
  void SetupQuality();
};

}  // namespace game
