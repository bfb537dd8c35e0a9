#pragma once
// Lays out a (rich) text string in a rectangle: shaping per span, greedy
// wrapping at spaces (never inside a cluster, so a Devanagari conjunct is
// never split), alignment, truncation and best fit. Output glyph quads are
// in layout units relative to the rectangle's bottom-left corner, y up; the
// pixel grid (`pixelsPerUnit`) is the canvas scale, and pen positions are
// rounded to whole pixels so text is crisp.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/text_mesh.h"  // TextAnchor, shared with world-space text
#include "platform/text/font_library.h"

namespace eng {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  float fontSize = 24;  // layout units
  FontStyle style = FontStyle::Normal;
  vec4 color{1.f};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  float pixelsPerUnit = 1;  // screen pixels per layout unit
  vec2 extents{0.f};        // rectangle size, layout units
  bool bestFit = false;     // largest size in [minSize, maxSize] that fits
  float minSize = 10, maxSize = 40;
  const FontFace* font = nullptr;  // the language's face: lines are at least its height
};

struct LaidGlyph {
  vec2 min, max;      // layout units from the rectangle's bottom-left, y up
  vec2 uvMin, uvMax;  // atlas pixels, y down (uvMin is the top-left)
  vec4 color;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  float width = 0, height = 0;  // extent of the laid-out lines, layout units
  int lineCount = 0;
  float fontSize = 0;      // size used (differs with best fit)
  bool truncated = false;  // lines were dropped to fit the height
  uint64_t atlasGeneration = 0;
};

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings);
// Width without wrapping, and height when wrapped at `settings.extents.x`
// (or unwrapped with Overflow); layout units.
vec2 PreferredTextSize(std::string_view text, const TextSettings& settings);

}  // namespace eng
