/*
 * Counts frames and real seconds, then writes their ratio to the label once per refresh interval:
 * 30 frames in 0.5 s read "60 FPS".
 */
#include "driving/frame_rate_label.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace game {

void FrameRateLabel::Update() {
  // Real time: a paused game still draws frames.
  elapsed_ += eng::Time::unscaledDeltaTime();
  ++frames_;
  if (elapsed_ < refreshSeconds) return;
  if (auto* label = gameObject()->GetComponent<eng::ui::Text>())
    label->text = std::to_string(static_cast<int>(std::lround(frames_ / elapsed_))) + " FPS";
  // Both totals restart together, even without a label, so each reading covers only its own
  // interval.
  elapsed_ = 0;
  frames_ = 0;
}

}  // namespace game
