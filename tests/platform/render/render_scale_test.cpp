// The resolution scale: the image size it gives on a screen, as the
// settings screen's resolution slider means it.

#include <gtest/gtest.h>

#include "platform/render/render_settings.h"

namespace {

TEST(RenderScale, SizeKeepsTheScreensShapeAndRoundsDown) {
  struct Case {
    int sw, sh;
    float scale;
    int w, h;
  } cases[] = {
      {2400, 1080, 0.7f, 1680, 756},  // a wide phone at the default 70 %
      {1280, 720, 0.7f, 896, 504},
      {1280, 720, 1.f, 1280, 720},
      {1280, 720, 0.55f, 704, 396},
      {1280, 720, 0.1f, 320, 180},  // below a quarter: a quarter
      {1280, 720, 3.f, 1280, 720},  // above full size: full size
      {1, 1, 0.7f, 1, 1},           // never empty
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    eng::QualitySettings::ScaledSize(c.sw, c.sh, c.scale, w, h);
    EXPECT_EQ(w, c.w) << c.sw << "x" << c.sh << " at " << c.scale;
    EXPECT_EQ(h, c.h) << c.sw << "x" << c.sh << " at " << c.scale;
  }
  EXPECT_FLOAT_EQ(eng::QualitySettings::renderScale, 0.7f) << "the game's default resolution of 70 %";
}

}  // namespace
