/*
 * Draws a string into a new white texture whose alpha is the glyph coverage. The text is measured,
 * laid out in a rectangle of that size and copied glyph by glyph out of the shared atlas. The
 * scale stays at one pixel per unit, so layout results serve directly as texel positions.
 */
#include "platform/text/text_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"

namespace eng {

std::shared_ptr<Texture> RasterizeShapedText(const TextRasterRequest& request) {
  if (request.text.empty()) return nullptr;
  TextSettings s;
  s.fontSize = static_cast<float>(std::max(1, request.pixelSize));
  s.style = request.bold ? FontStyle::Bold : FontStyle::Normal;
  s.richText = false;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.alignment = request.alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                : request.alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                             : TextAnchor::UpperRight;
  vec2 size = PreferredTextSize(request.text, s);
  // Two spare pixels leave room for rounding: a width of 40.2 gives 43.
  int w = std::max(1, static_cast<int>(std::ceil(size.x)) + 2);
  int h = std::max(1, static_cast<int>(std::ceil(size.y)) + 2);
  s.extents = vec2(w, h);
  TextLayoutResult layout = LayoutText(request.text, s);
  // Text made of spaces alone has no quads and yields null, as empty text does.
  if (layout.glyphs.empty()) return nullptr;
  auto tex = Texture::Create(w, h);
  auto& px = tex->mutablePixels();
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
  // The atlas is read after LayoutText, whose lookups can add glyphs and move others.
  const GlyphAtlas& atlas = GlyphAtlas::Get();
  const auto& cov = atlas.pixels();
  for (const LaidGlyph& g : layout.glyphs) {
    int gx = static_cast<int>(std::lround(g.min.x)), gy = static_cast<int>(std::lround(g.min.y));
    int gw = static_cast<int>(g.uvMax.x - g.uvMin.x), gh = static_cast<int>(g.uvMax.y - g.uvMin.y);
    for (int row = 0; row < gh; ++row) {
      // Atlas rows run down from uvMin.y; texture rows run up from gy.
      int ty = gy + (gh - 1 - row);
      if (ty < 0 || ty >= h) continue;
      const uint8_t* src = cov.data() + size_t(g.uvMin.y + row) * atlas.width() + size_t(g.uvMin.x);
      for (int col = 0; col < gw; ++col) {
        int tx = gx + col;
        if (tx < 0 || tx >= w) continue;
        uint8_t& a = px[(size_t(ty) * w + tx) * 4 + 3];
        // Where glyph boxes overlap the stronger coverage wins, so an empty corner does not erase
        // its neighbour.
        a = std::max(a, src[col]);
      }
    }
  }
  tex->mipmaps = true;
  tex->wrapMode = TextureWrapMode::Clamp;
  tex->Apply();
  return tex;
}

void InstallShapingTextRasterizer() { TextMesh::SetRasterizer(RasterizeShapedText); }

}  // namespace eng
