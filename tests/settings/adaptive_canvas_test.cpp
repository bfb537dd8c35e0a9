// The safe-area panel: anchors are the safe rectangle as fractions of the
// canvas, re-applied when the safe area or the orientation changes.

#include <gtest/gtest.h>

#include "../platform/ui/ui_test_helpers.h"
#include "platform/render/screen.h"
#include "settings/adaptive_canvas.h"

namespace {
using namespace ui_test;
using eng::Rect;
using eng::Screen;
using game::AdaptiveCanvas;

// Builds a canvas with a filling panel that carries an AdaptiveCanvas, and lets the tests change
// the global Screen and step frames to see the panel's anchors follow. The constructor sets the
// size and orientation before adding the component, so it starts from the test's own screen.
// Because Screen is shared by all tests, the destructor puts back 1280 x 720 and LandscapeLeft.
struct SafeWorld : UiWorld {
  b::Node panel;
  AdaptiveCanvas* adaptive = nullptr;
  explicit SafeWorld(int w = 1280, int h = 720) {
    Screen::SetSize(w, h);
    Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
    panel = b::Empty(canvas, "SafePanel").Fill();
    adaptive = panel.go->AddComponent<AdaptiveCanvas>();
  }
  ~SafeWorld() {
    Screen::SetSize(1280, 720);
    Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
  }
};

TEST(SafeArea, FullScreenGivesTheWholeCanvas) {
  SafeWorld w;
  w.Step();
  EXPECT_EQ(w.panel.rect->anchorMin(), vec2(0, 0));
  EXPECT_EQ(w.panel.rect->anchorMax(), vec2(1, 1));
  EXPECT_TRUE(w.adaptive->currentSafeArea == (Rect{0, 0, 1280, 720}));
}

TEST(SafeArea, NotchOnTheLeftMovesTheLeftEdgeIn) {
  SafeWorld w(2400, 1080);
  // 80 + 2320 = 2400, so the safe area still reaches the right edge and only the left anchor
  // should move, to 80 / 2400 = 0.033.
  Screen::SetSafeArea({80, 0, 2320, 1080});
  w.Step();
  EXPECT_NEAR(w.panel.rect->anchorMin().x, 80.f / 2400, 1e-6f);
  EXPECT_NEAR(w.panel.rect->anchorMin().x, 0.033f, 0.001f);
  EXPECT_EQ(w.panel.rect->anchorMax(), vec2(1, 1));
  // The anchor fraction turned back into pixels: 0.0333 of 2400 is 80 again, within half a pixel.
  EXPECT_NEAR(w.panel.rect->screenRect().x, 80, 0.5f);
}

TEST(SafeArea, RotationOrANewSafeAreaReappliesOnTheNextFrame) {
  SafeWorld w(2400, 1080);
  // Applies the full screen first, so the later change is seen against a right anchor of 1.
  w.Step();
  // Turned over: the notch is now on the right.
  Screen::SetOrientation(eng::ScreenOrientation::LandscapeRight);
  Screen::SetSafeArea({0, 0, 2320, 1080});
  // Setting the screen does not touch the panel; the component picks up the change during the next
  // Step.
  EXPECT_EQ(w.panel.rect->anchorMax().x, 1.f) << "not before the frame";
  w.Step();
  // The safe area now ends at 2320 of 2400, which puts the right anchor at about 0.967.
  EXPECT_NEAR(w.panel.rect->anchorMax().x, 2320.f / 2400, 1e-6f);
  EXPECT_EQ(w.adaptive->currentOrientation, eng::ScreenOrientation::LandscapeRight);
  // An orientation change alone re-applies too (and records it).
  Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
  w.Step();
  EXPECT_EQ(w.adaptive->currentOrientation, eng::ScreenOrientation::LandscapeLeft);
}

TEST(SafeArea, NoPanelMeansNothingToDo) {
  SafeWorld w;
  w.Step();
  // Cleared after a first Step, so the anchors already hold the full-screen values.
  w.adaptive->panelSafeArea.reset();
  // A real change, so the component has something to react to. Had it been applied, the left
  // anchor would be 100 / 1280 = 0.078 and not 0.
  Screen::SetSafeArea({100, 0, 1180, 720});
  EXPECT_NO_FATAL_FAILURE(w.Step());
  EXPECT_EQ(w.panel.rect->anchorMin(), vec2(0, 0));
}

}  // namespace
