/*
 * Turns a string into a texture for text in the world, and caches it per component. A caller asks
 * for texture() or worldSize(); the current text and style are compared with those of the last
 * raster, and on a difference the installed rasteriser runs. The built-in one finds its fonts
 * through fontconfig on first use, splits the text into lines, measures them, then draws each
 * glyph's coverage into the alpha channel. Installing another rasteriser marks the registered
 * meshes dirty, so their next request draws afresh.
 */
#include "platform/render/text_mesh.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/render/render_registry.h"

namespace eng {

using Registry = RenderRegistry<TextMesh>;
void TextMesh::OnEnable() { Registry::Add(this); }
void TextMesh::OnDisable() { Registry::Remove(this); }
// Repeated from OnDisable so that a mesh destroyed while still enabled leaves no dangling pointer
// in the list.
TextMesh::~TextMesh() { Registry::Remove(this); }
const std::vector<TextMesh*>& TextMesh::all() { return Registry::list(); }

namespace {
TextRasterizer& Installed() {
  static TextRasterizer r = TextMesh::BuiltinRasterize;
  return r;
}
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::AddReset("world-space text rasteriser", [] { Installed() = TextMesh::BuiltinRasterize; });
}  // namespace

void TextMesh::SetRasterizer(TextRasterizer rasterizer) {
  // An empty function selects the built-in rasteriser, so texture() can call Installed() without
  // testing it.
  Installed() = rasterizer ? std::move(rasterizer) : TextRasterizer(BuiltinRasterize);
  for (TextMesh* t : all()) t->dirty_ = true;
}
const TextRasterizer& TextMesh::rasterizer() { return Installed(); }

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

std::shared_ptr<Texture> TextMesh::texture() {
  // The public style fields have no setters, so changes to them are noticed here by comparison. A
  // font size of 0 or less becomes 32; others are held to 4..256, so 2 gives 4 and 300 gives 256.
  TextRasterRequest want{text_, std::clamp(fontSize > 0 ? fontSize : 32, 4, 256), bold, alignment};
  if (dirty_ || want.text != made_.text || want.pixelSize != made_.pixelSize || want.bold != made_.bold ||
      want.alignment != made_.alignment) {
    // A null result is cached too: after a failure the rasteriser is not called again until the
    // text, the style or dirty_ changes.
    texture_ = want.text.empty() ? nullptr : Installed()(want);
    made_ = want;
    dirty_ = false;
  }
  return texture_;
}

vec2 TextMesh::worldSize() {
  auto t = texture();
  if (!t) return vec2(0);
  // characterSize is metres per 10 pixels of font size; the texture is in font pixels.
  float metresPerPixel = characterSize * 0.1f;
  // With characterSize 0.1 a pixel is 0.01 m, so a 200 x 42 texture measures 2 m by 0.42 m,
  // transparent margin included.
  return vec2(t->width(), t->height()) * metresPerPixel;
}

namespace {

// The library and faces are loaded once and kept for the life of the process. boldFace may be the
// same pointer as regular, so code that frees them must not free both blindly.
struct FontState {
  FT_Library lib = nullptr;
  FT_Face regular = nullptr, boldFace = nullptr;
  bool tried = false;
};

std::string FindFont(const char* pattern) {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  if (match) {
    FcChar8* file = nullptr;
    // The string belongs to the match pattern, so it is copied into path before that pattern is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return path;
}

FontState& Fonts() {
  static FontState s;
  if (!s.tried) {
    // Set before the attempt, so a failure is logged once and not retried for each text.
    s.tried = true;
    if (FT_Init_FreeType(&s.lib) != 0) {
      Log::Error("FreeType could not start; world-space text is not drawn");
      return s;
    }
    std::string reg = FindFont("DejaVu Sans:style=Book"), bold = FindFont("DejaVu Sans:style=Bold");
    if (reg.empty() || FT_New_Face(s.lib, reg.c_str(), 0, &s.regular) != 0) {
      Log::Error("no font for world-space text: install fonts-dejavu-core");
      s.regular = nullptr;
    }
    // Without a bold font, bold text is drawn with the regular face, or not at all if that is null
    // too.
    if (bold.empty() || FT_New_Face(s.lib, bold.c_str(), 0, &s.boldFace) != 0) s.boldFace = s.regular;
  }
  return s;
}

// Next code point of UTF-8 text; malformed bytes come out as U+FFFD.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. For E2
  // 82 AC, extra is 2 and cp goes 0x2, 0x82, 0x20AC.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so a newline after a truncated sequence still breaks the
    // line.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

std::shared_ptr<Texture> TextMesh::BuiltinRasterize(const TextRasterRequest& req) {
  FontState& fs = Fonts();
  FT_Face face = req.bold ? fs.boldFace : fs.regular;
  if (!face || req.text.empty()) return nullptr;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(req.pixelSize));
  // FreeType metrics are in 1/64 pixel; shifting by 6 leaves whole pixels.
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int lineHeight = std::max(1, static_cast<int>(face->size->metrics.height >> 6));

  // Split into lines of code points and measure them.
  std::vector<std::vector<uint32_t>> lines(1);
  for (size_t i = 0; i < req.text.size();) {
    uint32_t cp = NextCodePoint(req.text, i);
    if (cp == '\n')
      lines.emplace_back();
    else
      lines.back().push_back(cp);
  }
  std::vector<int> widths;
  // This pass has to apply the same kerning and advances as the drawing loop below, or the
  // alignment offsets and texture width would not fit what is drawn.
  for (const auto& line : lines) {
    int pen = 0;
    FT_UInt prev = 0;
    for (uint32_t cp : line) {
      FT_UInt gi = FT_Get_Char_Index(face, cp);
      if (prev && gi && FT_HAS_KERNING(face)) {
        FT_Vector k;
        FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
        pen += static_cast<int>(k.x >> 6);
      }
      if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT) == 0) pen += static_cast<int>(face->glyph->advance.x >> 6);
      prev = gi;
    }
    widths.push_back(pen);
  }
  const int pad = 2;
  const int w = *std::max_element(widths.begin(), widths.end()) + pad * 2;
  const int h = lineHeight * static_cast<int>(lines.size()) + pad * 2;
  // Text made only of newlines has no width and gives null, like empty text.
  if (w <= pad * 2) return nullptr;
  auto tex = std::make_shared<Texture>(w, h);
  auto& px = tex->mutablePixels();
  // White is stored even where nothing is drawn, so filtering at glyph edges does not blend in a
  // dark fringe.
  for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;  // white, alpha 0

  for (size_t li = 0; li < lines.size(); ++li) {
    int pen = pad;
    // If the widest line is 100 pixels, w is 104, and a 60-pixel line starts at 22 when centred or
    // 42 when right-aligned.
    if (req.alignment == TextAlignment::Center) pen += (w - pad * 2 - widths[li]) / 2;
    if (req.alignment == TextAlignment::Right) pen += w - pad * 2 - widths[li];
    const int baselineFromTop = pad + static_cast<int>(li) * lineHeight + ascent;
    FT_UInt prev = 0;
    for (uint32_t cp : lines[li]) {
      FT_UInt gi = FT_Get_Char_Index(face, cp);
      if (prev && gi && FT_HAS_KERNING(face)) {
        FT_Vector k;
        FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
        pen += static_cast<int>(k.x >> 6);
      }
      prev = gi;
      if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      for (unsigned row = 0; row < bm.rows; ++row) {
        int yTop = baselineFromTop - g->bitmap_top + static_cast<int>(row);
        int y = h - 1 - yTop;  // textures keep the bottom row first
        if (y < 0 || y >= h) continue;
        for (unsigned col = 0; col < bm.width; ++col) {
          int x = pen + g->bitmap_left + static_cast<int>(col);
          if (x < 0 || x >= w) continue;
          uint8_t cov = bm.buffer[row * bm.pitch + col];
          uint8_t& a = px[(static_cast<size_t>(y) * w + x) * 4 + 3];
          // Kerned glyph boxes can overlap; taking the maximum keeps a neighbour's transparent
          // corner from erasing coverage already drawn.
          a = std::max(a, cov);
        }
      }
      pen += static_cast<int>(g->advance.x >> 6);
    }
  }
  // Repeating would let filtering at one border pick up texels from the opposite one.
  tex->wrapMode = TextureWrapMode::Clamp;
  tex->Apply();
  return tex;
}

}  // namespace eng
