#pragma once
// The screen the game draws on: size in pixels of the drawable (HiDPI-aware,
// so on a 2x display this is twice the window's size in points), dots per
// inch, the safe area (the part not covered by notches, rounded corners or
// system bars) and the orientation. Screen and UI coordinates have their
// origin at the bottom left with y up.
//
//   float aspect = float(eng::Screen::width()) / eng::Screen::height();
//   eng::Rect safe = eng::Screen::safeArea();   // pixels: x, y (min corner), width, height
//
// The window host keeps these current (resize, fullscreen toggle); headless
// runs and tests get the --size values (1280x720 by default) and may set
// their own, e.g. a 2400x1080 phone with an 80-pixel notch on the left.

namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  bool operator==(const Rect& o) const = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  // Defaults to the whole screen.
  static Rect safeArea();
  static ScreenOrientation orientation();
  static bool fullScreen();

  // Set by the host (and by tests). SetSize resets the safe area to the full screen.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void SetSafeArea(Rect area);
  static void SetOrientation(ScreenOrientation o);
  // Requests full screen on or off; the window host applies it.
  static void SetFullScreen(bool on);
};

}  // namespace eng
