#pragma once
// Keeps a UI panel inside the screen's safe area (clear of notches, rounded
// corners and system bars) by setting the panel's anchors to the safe
// rectangle as fractions of the canvas. Re-applies whenever the orientation
// or the safe area changes; on a desktop window the safe area is the window.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/screen.h"

namespace eng::ui {
class Canvas;
class RectTransform;
}  // namespace eng::ui

namespace game {

class AdaptiveCanvas final : public eng::Component {
 public:
  eng::Ref<eng::ui::Canvas> canvas;                // the canvas above when unset
  eng::Ref<eng::ui::RectTransform> panelSafeArea;  // the rectangle on this object
  eng::Rect currentSafeArea;
  eng::ScreenOrientation currentOrientation = eng::ScreenOrientation::AutoRotation;

  void Start() override;
  void Update() override;
  void ApplySafeArea();
};

}  // namespace game
