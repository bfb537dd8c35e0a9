// Draws the game's desktop icon: a red tractor with a big rear wheel on a
// field under an evening sky, in a rounded square. Shapes are distance
// functions sampled 4 x 4 per pixel, so every size is drawn, not scaled.
//   make_icon OUT_DIR SIZE...   writes OUT_DIR/<size>/tractor.png

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

struct Rgba {
  float r, g, b, a;
};

// Coordinates: 0..1 across, y down. Negative distance = inside.
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float Box(float x, float y, float x0, float y0, float x1, float y1, float round) {
  const float hx = (x1 - x0) * 0.5f - round, hy = (y1 - y0) * 0.5f - round;
  const float dx = std::fabs(x - (x0 + x1) * 0.5f) - hx, dy = std::fabs(y - (y0 + y1) * 0.5f) - hy;
  return std::hypot(std::max(dx, 0.f), std::max(dy, 0.f)) + std::min(std::max(dx, dy), 0.f) - round;
}

Rgba Mix(Rgba under, Rgba over, float coverage) {
  const float a = over.a * coverage;
  return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a, under.b + (over.b - under.b) * a,
          std::max(under.a, a)};
}

// One sample of the picture: painter's order, hard edges (the supersampling
// smooths them).
Rgba Sample(float x, float y) {
  Rgba c{0, 0, 0, 0};
  if (Box(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.18f) > 0) return c;
  const float t = y;  // sky: warm at the horizon, blue above
  c = {0.25f + 0.7f * t, 0.55f + 0.3f * t, 0.9f - 0.35f * t, 1};
  if (y > 0.72f) c = {0.36f, 0.62f - 0.2f * (y - 0.72f), 0.22f, 1};  // the field
  auto paint = [&](float d, Rgba col) {
    if (d <= 0) c = Mix(c, col, 1);
  };
  const Rgba red{0.86f, 0.16f, 0.12f, 1}, dark{0.13f, 0.13f, 0.15f, 1}, rim{0.95f, 0.78f, 0.2f, 1};
  paint(Box(x, y, 0.60f, 0.16f, 0.64f, 0.50f, 0.015f), dark);                         // exhaust
  paint(Box(x, y, 0.22f, 0.22f, 0.50f, 0.30f, 0.02f), dark);                          // cab roof
  paint(Box(x, y, 0.25f, 0.28f, 0.47f, 0.52f, 0.03f), red);                           // cab
  paint(Box(x, y, 0.29f, 0.32f, 0.43f, 0.46f, 0.02f), Rgba{0.7f, 0.88f, 1.0f, 1});    // window
  paint(Box(x, y, 0.20f, 0.48f, 0.86f, 0.66f, 0.05f), red);                           // bonnet + body
  paint(Box(x, y, 0.80f, 0.50f, 0.87f, 0.64f, 0.02f), Rgba{0.95f, 0.95f, 0.85f, 1});  // grille lamp
  paint(Circle(x, y, 0.33f, 0.68f, 0.21f), dark);                                     // rear tyre
  paint(Circle(x, y, 0.33f, 0.68f, 0.11f), rim);                                      // rear rim
  paint(Circle(x, y, 0.33f, 0.68f, 0.04f), dark);                                     // hub
  paint(Circle(x, y, 0.76f, 0.76f, 0.12f), dark);                                     // front tyre
  paint(Circle(x, y, 0.76f, 0.76f, 0.06f), rim);                                      // front rim
  return c;
}

bool Write(const std::filesystem::path& dir, int size) {
  std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
  constexpr int kSub = 4;
  for (int py = 0; py < size; ++py)
    for (int pxl = 0; pxl < size; ++pxl) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const Rgba s = Sample((pxl + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
          sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
        }
      unsigned char* o = &px[(static_cast<size_t>(py) * size + pxl) * 4];
      const float a = sum.a / (kSub * kSub);
      const float inv = sum.a > 0 ? 1.f / sum.a : 0.f;
      o[0] = static_cast<unsigned char>(std::lround(std::clamp(sum.r * inv, 0.f, 1.f) * 255));
      o[1] = static_cast<unsigned char>(std::lround(std::clamp(sum.g * inv, 0.f, 1.f) * 255));
      o[2] = static_cast<unsigned char>(std::lround(std::clamp(sum.b * inv, 0.f, 1.f) * 255));
      o[3] = static_cast<unsigned char>(std::lround(a * 255));
    }
  const auto folder = dir / std::to_string(size);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string file = (folder / "tractor.png").string();
  if (!stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4)) {
    std::fprintf(stderr, "make_icon: could not write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icon OUT_DIR SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i)
    if (!Write(argv[1], std::atoi(argv[i]))) return 1;
  return 0;
}
