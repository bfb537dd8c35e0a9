#pragma once
// The game's fonts: DejaVu Sans (regular and bold) for Latin text and Lohit
// Devanagari for Hindi, found through fontconfig when first used. A font
// face pairs a FreeType face (rasterising glyphs) with a HarfBuzz face
// (shaping); positions come from HarfBuzz unhinted, glyphs are rendered with
// light hinting, which keeps the two consistent horizontally.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;

namespace eng {

enum class FontStyle { Normal, Bold };

// Coverage bitmap of one glyph, 8 bits per pixel, rows top to bottom.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  // pixels from the pen position to the bitmap's left edge
  int top = 0;   // pixels from the baseline up to the bitmap's top row
  std::vector<uint8_t> pixels;
};

struct FontMetrics {
  float ascender = 0;   // pixels above the baseline
  float descender = 0;  // pixels below the baseline (positive)
  float lineGap = 0;
};

class FontFace {
 public:
  ~FontFace();
  int id() const { return id_; }
  const std::string& family() const { return family_; }
  const std::string& path() const { return path_; }
  bool HasGlyph(char32_t codepoint) const;
  // The glyph the font maps a code point to before shaping (0 if none).
  uint32_t NominalGlyph(char32_t codepoint) const;
  // A HarfBuzz font scaled to `pixelSize` (26.6 units), cached per size.
  hb_font_t* ShapingFont(int pixelSize);
  FontMetrics Metrics(int pixelSize);
  bool Rasterize(uint32_t glyph, int pixelSize, GlyphBitmap& out);

 private:
  friend class FontLibrary;
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int id_ = 0;
  std::string family_, path_;
};

class FontLibrary {
 public:
  static FontLibrary& Get();
  ~FontLibrary();

  // Faces to try in order for a style: the Latin face, then Devanagari.
  const std::vector<FontFace*>& Chain(FontStyle style);
  FontFace* Latin(FontStyle style);
  FontFace* Devanagari();
  FontFace* Face(int id) const;
  // Loads a face from a file (also used by tests); null and a log line on error.
  FontFace* LoadFile(const std::string& path, const std::string& family);

 private:
  FontLibrary();
  FontFace* FindFamily(const std::string& family, bool bold, const char* debianPackage);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
