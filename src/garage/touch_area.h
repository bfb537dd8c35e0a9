#pragma once
// An invisible graphic that takes taps: the garage's orbit pad covers the
// whole screen behind the controls, and drawing it as a transparent image
// would blend a full-screen quad every frame for nothing (a real cost on
// phones and software renderers). It builds no triangles; hit testing only
// needs its rectangle.

#include "platform/ui/graphic.h"

namespace game {

class TouchArea final : public eng::ui::Graphic {
 protected:
  void OnPopulateMesh(eng::ui::UiMesh& mesh, const eng::Rect& rect, float pixelsPerUnit) override;
};

}  // namespace game
