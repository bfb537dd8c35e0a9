/*
 * Keeps the drawable's size, density, safe area, orientation and full-screen flag in one
 * process-wide record, which the setters write and the getters read back. Call order matters:
 * SetSize overwrites the safe area and the orientation, so a notch area or a special orientation
 * has to be set after it. A reset registered with ProcessState puts the defaults back.
 */
#include "platform/render/screen.h"

#include "platform/core/process_state.h"

namespace eng {
namespace {
struct ScreenState {
  int width = 1280, height = 720;
  float dpi = 96;
  Rect safe{0, 0, 1280, 720};
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool fullScreen = false;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
[[maybe_unused]] const bool kResetRegistered = ProcessState::AddReset("screen", [] { S() = ScreenState{}; });
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
Rect Screen::safeArea() { return S().safe; }
ScreenOrientation Screen::orientation() { return S().orientation; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetSize(int width, int height) {
  // A zero or negative side becomes 1, so width divided by height stays defined.
  S().width = width > 0 ? width : 1;
  S().height = height > 0 ? height : 1;
  S().safe = Rect{0, 0, float(S().width), float(S().height)};
  // A wide screen is landscape; phones only ever run this game in landscape.
  S().orientation = S().width >= S().height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 96; }
void Screen::SetSafeArea(Rect area) { S().safe = area; }
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }
void Screen::SetFullScreen(bool on) { S().fullScreen = on; }

}  // namespace eng
