#pragma once
// The frame-rate read-out ("60 FPS"): frames counted over half-second
// periods of real time, shown on the label of its object. Each period ends
// half a second after the last one ended (not after the frame that noticed),
// so the read-out does not drift on uneven frames.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng::ui {
class Text;
}

namespace game {

class FPSCounterTextMesh final : public eng::Component {
 public:
  static constexpr float fpsMeasurePeriod = 0.5f;  // seconds
  static constexpr const char* display = "{0} FPS";
  int m_FpsAccumulator = 0;
  float m_FpsNextPeriod = 0;  // real time at which the period ends
  int m_CurrentFps = 0;
  eng::Ref<eng::ui::Text> m_Text;

  void Start() override;
  void Update() override;
};

}  // namespace game
