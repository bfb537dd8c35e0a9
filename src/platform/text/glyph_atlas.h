#pragma once
// One CPU-side coverage bitmap holding every glyph the UI has drawn, packed
// in shelves. Glyphs are rasterised on first use at the exact pixel size the
// text is shown at, so text stays crisp at every canvas scale. The renderer
// uploads the bitmap when `version` changes; when the atlas is full it grows
// (up to 4096 square) and then starts over, bumping `generation` so texts
// lay themselves out again.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class FontFace;

struct AtlasGlyph {
  int x = 0, y = 0, w = 0, h = 0;  // pixels in the atlas, y down from the top row
  int left = 0, top = 0;           // bitmap offset from the pen position (top: up from baseline)
};

class GlyphAtlas {
 public:
  static GlyphAtlas& Get();
  explicit GlyphAtlas(int size = 1024);

  // The glyph's place in the atlas, rasterising it on a miss; null when the
  // face has no outline for it (spaces have an empty entry, not null).
  const AtlasGlyph* Find(FontFace* face, uint32_t glyph, int pixelSize);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint64_t version() const { return version_; }        // pixels changed
  uint64_t generation() const { return generation_; }  // places changed
  size_t glyphCount() const { return glyphs_.size(); }
  void Clear();
  // Rows changed since the last call ([top, bottom), y down); false if none.
  bool TakeDirtyRows(int& top, int& bottom);

 private:
  bool Place(int w, int h, int& x, int& y);
  void Grow();
  struct Shelf {
    int y, height, x;
  };
  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  uint64_t version_ = 1, generation_ = 1;
  int dirtyTop_ = 0, dirtyBottom_ = 0;
};

}  // namespace eng
