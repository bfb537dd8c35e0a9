/*
 * Start finds the panel and canvas and applies the safe area once; Update then compares the live
 * orientation and safe area with the recorded pair and calls ApplySafeArea when either differs.
 */
#include "settings/adaptive_canvas.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game {

void AdaptiveCanvas::Start() {
  panelSafeArea = gameObject()->GetComponent<eng::ui::RectTransform>();
  if (!canvas) canvas = eng::ui::Canvas::FindRoot(gameObject());
  currentOrientation = eng::Screen::orientation();
  currentSafeArea = eng::Screen::safeArea();
  ApplySafeArea();
}

void AdaptiveCanvas::ApplySafeArea() {
  if (!panelSafeArea) return;
  eng::Rect s = eng::Screen::safeArea();
  eng::Rect pixels =
      canvas ? canvas->pixelRect() : eng::Rect{0, 0, float(eng::Screen::width()), float(eng::Screen::height())};
  float w = pixels.width, h = pixels.height;
  // A minimised window has no size; keep the last anchors rather than divide by zero.
  if (w > 0 && h > 0) {
    // A safe area starting at x = 100 and 2200 wide on a 2400-pixel canvas gives horizontal
    // anchors of 100 / 2400 = 0.042 and 2300 / 2400 = 0.958.
    panelSafeArea->SetAnchors({s.x / w, s.y / h}, {(s.x + s.width) / w, (s.y + s.height) / h});
  }
  // Without this record Update would see a difference on every following frame.
  currentOrientation = eng::Screen::orientation();
  currentSafeArea = s;
}

void AdaptiveCanvas::Update() {
  if (eng::Screen::orientation() != currentOrientation || !(eng::Screen::safeArea() == currentSafeArea))
    ApplySafeArea();
}

}  // namespace game
