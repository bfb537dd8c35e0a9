#pragma once
// The panel's state lamps: the indicator and hazard buttons blink in time
// with the tractor's own indicators, the headlight button shows off, low
// or high beam, and the start button's lamp lights while the engine runs.
// Reads the registered player tractor every frame and only recolours an
// icon when its state changes. Held pedals sink a little under the finger.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class DriveButton;
}
namespace eng::ui {
class Image;
}

namespace game {

class DashboardLamps final : public eng::Component {
 public:
  eng::Ref<eng::ui::Image> leftIndicator, rightIndicator, hazard;
  eng::Ref<eng::ui::Image> lowBeam, highBeam;  // icons of the headlight button; high beam shown only when on
  eng::vec4 offColor{1, 1, 1, 0.9f};
  eng::vec4 indicatorColor{0.25f, 1.f, 0.35f, 1};
  eng::vec4 hazardColor{1.f, 0.55f, 0.1f, 1};
  eng::vec4 lowBeamColor{0.35f, 1.f, 0.45f, 1};
  eng::vec4 highBeamColor{0.35f, 0.7f, 1.f, 1};

  std::vector<eng::Ref<eng::DriveButton>> pedals;

  void Update() override;
};

}  // namespace game
