#pragma once
// Turns a string into positioned glyphs with HarfBuzz. The string is split
// into runs by font: Devanagari letters go to the Devanagari face, other
// letters to the first face of the chain that has them, and spaces, marks
// and joiners stay with the run they sit in, so a Hindi word is shaped in
// one piece (conjuncts, reordered vowel signs). Results are cached by
// (text, style, pixel size): a label drawn every frame is shaped once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/font_library.h"

namespace eng {

struct ShapedGlyph {
  int face = 0;          // FontLibrary face id
  uint32_t glyph = 0;    // glyph index in that face
  int32_t xAdvance = 0;  // 26.6 pixels
  int32_t xOffset = 0, yOffset = 0;
  uint32_t cluster = 0;  // byte offset of the glyph's characters in the text
};

struct ShapedText {
  std::vector<ShapedGlyph> glyphs;  // visual order (left to right)
  int pixelSize = 0;
  FontStyle style = FontStyle::Normal;
};

class TextShaper {
 public:
  static TextShaper& Get();

  std::shared_ptr<const ShapedText> Shape(std::string_view text, FontStyle style, int pixelSize);

  void ClearCache() { cache_.clear(); }
  size_t cacheSize() const { return cache_.size(); }
  uint64_t hits() const { return hits_; }
  uint64_t misses() const { return misses_; }
  size_t cacheLimit = 8192;  // entries; the cache starts over beyond this

 private:
  std::shared_ptr<ShapedText> ShapeNow(std::string_view text, FontStyle style, int pixelSize);
  std::unordered_map<std::string, std::shared_ptr<const ShapedText>> cache_;
  std::string key_;  // reused to avoid an allocation per lookup
  uint64_t hits_ = 0, misses_ = 0;
};

}  // namespace eng
