// Runs the render sandbox under Xvfb with the real GL renderer and checks
// the screenshot loosely: size, sky at the top, light and shade on a shape
// and on the ground, and the world-space text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/texture.h"
#include "support/game_fixture.h"
#include "support/required_tool.h"

namespace {

struct Rgb {
  float r, g, b;
  float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// Mean colour (0..255) of a small square around (x, y), y counted from the top like an image viewer.
Rgb Patch(const eng::Texture& t, int x, int y, int half = 3) {
  Rgb sum{0, 0, 0};
  int n = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx) {
      eng::vec4 c = t.GetPixel(x + dx, t.height() - 1 - (y + dy));
      sum.r += c.r * 255;
      sum.g += c.g * 255;
      sum.b += c.b * 255;
      ++n;
    }
  return {sum.r / n, sum.g / n, sum.b / n};
}

std::string Describe(Rgb c) {
  return "(" + std::to_string(int(c.r)) + ", " + std::to_string(int(c.g)) + ", " + std::to_string(int(c.b)) + ")";
}

TEST(RenderScreenshot, SandboxShowsSkyShadeAndText) {
  REQUIRE_TOOL("xvfb-run");
  testing_support::TempDir dir;
  const std::string shot = dir.File("render.png");
  const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1280x720x24' '") + TRACTOR_BINARY +
                          "' --scene 99 --size 1280x720 --screenshot '" + shot + "' --at 1 --seconds 1.3 --data-dir '" +
                          dir.path() + "' > '" + dir.File("log.txt") + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "the program failed; see its output in " << dir.File("log.txt");
  auto img = eng::Texture::LoadPNG(shot);
  ASSERT_TRUE(img) << "no screenshot was written";
  ASSERT_EQ(img->width(), 1280);
  ASSERT_EQ(img->height(), 720);

  // Sky at the top: a clear blue, bluer than it is red.
  Rgb sky = Patch(*img, 640, 20);
  EXPECT_GT(sky.b, 170) << Describe(sky);
  EXPECT_GT(sky.b, sky.r + 30) << Describe(sky);

  // The blue sphere: the side facing the sun (upper right) is brighter than the side away from it.
  Rgb lit = Patch(*img, 585, 370), shaded = Patch(*img, 507, 427);
  EXPECT_GT(lit.b, 150) << Describe(lit);
  EXPECT_GT(lit.luma(), shaded.luma() * 1.5f) << "lit " << Describe(lit) << " shaded " << Describe(shaded);

  // Ground in the sphere's cast shadow (behind it, to the left) is darker than open ground in the sun.
  Rgb shadow = Patch(*img, 480, 448), open = Patch(*img, 650, 630);
  EXPECT_GT(open.g, 80) << Describe(open);
  EXPECT_LT(shadow.luma(), open.luma() * 0.8f) << "shadow " << Describe(shadow) << " open " << Describe(open);

  // The yellow world-space title is drawn across the middle of the sky.
  int yellow = 0;
  for (int y = 165; y < 215; ++y)
    for (int x = 360; x < 920; ++x) {
      eng::vec4 c = img->GetPixel(x, img->height() - 1 - y);
      if (c.r > 0.8f && c.g > 0.6f && c.b < 0.35f) ++yellow;
    }
  EXPECT_GT(yellow, 2000) << "yellow text pixels: " << yellow;
}

}  // namespace
