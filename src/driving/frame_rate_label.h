#pragma once
// The frame counter on a driving panel: "60 FPS" on the label it sits on,
// the average over the last half second of real time, so it reads steadily
// and costs nothing between refreshes. The panel shows or hides the label
// from the stored "Show_Fps_UI".

#include "platform/core/component.h"

namespace game {

class FrameRateLabel final : public eng::Component {
 public:
  float refreshSeconds = 0.5f;

  void Update() override;

 private:
  float elapsed_ = 0;
  int frames_ = 0;
};

}  // namespace game
