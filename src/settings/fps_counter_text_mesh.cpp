/*
 * Update counts its own calls and, once the deadline first set by Start has passed, turns the
 * count into a rate, resets it and moves the deadline on.
 */
#include "settings/fps_counter_text_mesh.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace game {

void FPSCounterTextMesh::Start() {
  m_FpsNextPeriod = eng::Time::realtimeSinceStartup() + fpsMeasurePeriod;
  m_Text = gameObject()->GetComponent<eng::ui::Text>();
}

void FPSCounterTextMesh::Update() {
  ++m_FpsAccumulator;
  if (eng::Time::realtimeSinceStartup() <= m_FpsNextPeriod) return;
  // 31 frames in one period give 31 / 0.5 = 62.
  m_CurrentFps = static_cast<int>(m_FpsAccumulator / fpsMeasurePeriod);
  m_FpsAccumulator = 0;
  m_FpsNextPeriod += fpsMeasurePeriod;
  if (m_Text) {
    std::string shown = display;
    // The display text must contain "{0}": without it find returns npos and replace throws.
    shown.replace(shown.find("{0}"), 3, std::to_string(m_CurrentFps));
    m_Text->text = shown;
  }
}

}  // namespace game
