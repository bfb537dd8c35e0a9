// The widget gallery drawn by the real GL renderer under Xvfb, checked
// loosely: the coloured buttons where the layout puts them, light text on
// the title, a dark background, Hindi drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/texture.h"
#include "support/game_fixture.h"
#include "support/required_tool.h"

namespace {

struct Rgb {
  float r, g, b;
};

// Mean colour (0..255) around (x, y), y from the top like an image viewer.
Rgb Patch(const eng::Texture& t, int x, int y, int half = 4) {
  Rgb s{0, 0, 0};
  int n = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx, ++n) {
      // GetPixel counts rows from the bottom, so y is flipped: y = 229 in a 720 high picture reads
      // row 490. With half = 4 the mean covers 9 x 9 = 81 pixels.
      eng::vec4 c = t.GetPixel(x + dx, t.height() - 1 - (y + dy));
      s.r += c.r * 255;
      s.g += c.g * 255;
      s.b += c.b * 255;
    }
  return {s.r / n, s.g / n, s.b / n};
}

// Counts the near-white pixels in a box whose right and bottom limits are excluded. All three
// channels must pass 0.85, about 217 of 255, so a strong yellow or green does not count.
int Bright(const eng::Texture& t, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      eng::vec4 c = t.GetPixel(x, t.height() - 1 - y);
      if (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f) ++n;
    }
  return n;
}

std::string Str(Rgb c) {
  return "(" + std::to_string(int(c.r)) + ", " + std::to_string(int(c.g)) + ", " + std::to_string(int(c.b)) + ")";
}

TEST(UiScreenshot, WidgetGalleryLooksLikeTheGame) {
  REQUIRE_TOOL("xvfb-run");
  testing_support::TempDir dir;
  const std::string shot = dir.File("gallery.png");
  // The game runs as a separate process on a virtual display. Picture, log and game data all go
  // into the temporary directory, and the quotes keep paths with spaces whole.
  const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1280x720x24' '") + TRACTOR_BINARY +
                          "' --scene 98 --size 1280x720 --screenshot '" + shot +
                          "' --at 0.5 --seconds 0.7 --data-dir '" + dir.path() + "' > '" + dir.File("log.txt") +
                          "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir.File("log.txt");
  auto img = eng::Texture::LoadPNG(shot);
  ASSERT_TRUE(img);
  // The checks below use fixed pixel coordinates, so another size would make them meaningless.
  ASSERT_EQ(img->width(), 1280);
  ASSERT_EQ(img->height(), 720);

  Rgb play = Patch(*img, 110, 229), buy = Patch(*img, 110, 307), exit = Patch(*img, 110, 538);
  // Channels are compared with each other or with wide limits, which leaves room for shading and
  // small colour changes.
  EXPECT_GT(play.g, play.r + 50) << "green PLAY button " << Str(play);
  EXPECT_GT(play.g, play.b + 50) << Str(play);
  EXPECT_GT(buy.r, 200) << "yellow buy button " << Str(buy);
  EXPECT_GT(buy.g, 130) << Str(buy);
  EXPECT_LT(buy.b, 90) << Str(buy);
  EXPECT_GT(exit.r, 170) << "red EXIT button " << Str(exit);
  EXPECT_LT(exit.g, 110) << Str(exit);

  Rgb corner = Patch(*img, 640, 706);
  EXPECT_LT(corner.r + corner.g + corner.b, 150) << "dark background " << Str(corner);
  // The box holds 500 x 50 = 25000 pixels, so a tenth of them must be white.
  EXPECT_GT(Bright(*img, 120, 20, 620, 70), 2500) << "white title text";
  EXPECT_GT(Bright(*img, 510, 620, 770, 650), 30) << "the Hindi line is drawn (nothing else is bright there)";
  EXPECT_GT(Bright(*img, 670, 265, 720, 290), 150) << "the music slider's white handle";
}

}  // namespace
