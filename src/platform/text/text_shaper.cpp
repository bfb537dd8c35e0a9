/*
 * Turns text into glyphs with HarfBuzz behind a cache keyed by text, style and size. A miss splits
 * the text into runs of one face, shapes the runs in text order and appends their glyphs to one
 * list. The lookup key and the cache are shared state without a lock, so calls must not overlap
 * between threads.
 */
#include "platform/text/text_shaper.h"

#include <hb.h>

#include "platform/core/process_state.h"
#include "platform/text/utf8.h"

namespace eng {
namespace {

bool IsDevanagari(char32_t c) {
  return (c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF) || (c >= 0x1CD0 && c <= 0x1CFF);
}

// Characters that belong with their neighbours rather than choosing a font:
// spaces, joiners and combining marks.
bool Inherits(char32_t c) {
  if (c == ' ' || c == 0x00A0 || c == 0x200B || c == 0x200C || c == 0x200D) return true;
  // Vowel signs and accents are marks by Unicode category, so they stay in the run of the letter
  // they follow.
  hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

}  // namespace

TextShaper& TextShaper::Get() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static TextShaper shaper;
  return shaper;
}

namespace {
[[maybe_unused]] const bool kResetRegistered =
    ProcessState::AddReset("shaped-text cache", [] { TextShaper::Get().ClearCache(); });
}  // namespace

// The result is shared, so a caller can keep it after the cache has been cleared.
std::shared_ptr<const ShapedText> TextShaper::Shape(std::string_view text, FontStyle style, int pixelSize) {
  key_.assign(text);
  // Separates the text from the style and size, so digits at its end are not read as part of them:
  // "a" in style 0 at 24 becomes "a", a zero byte, "024".
  key_ += '\0';
  key_ += static_cast<char>('0' + static_cast<int>(style));
  key_ += std::to_string(pixelSize);
  auto it = cache_.find(key_);
  if (it != cache_.end()) {
    ++hits_;
    return it->second;
  }
  ++misses_;
  // A full cache starts over: cheaper and simpler than LRU bookkeeping on
  // every hit, and labels in use are reshaped within a frame.
  if (cache_.size() >= cacheLimit) cache_.clear();
  std::shared_ptr<const ShapedText> shaped = ShapeNow(text, style, pixelSize);
  cache_.emplace(key_, shaped);
  return shaped;
}

std::shared_ptr<ShapedText> TextShaper::ShapeNow(std::string_view text, FontStyle style, int pixelSize) {
  auto out = std::make_shared<ShapedText>();
  out->pixelSize = pixelSize;
  out->style = style;
  const std::vector<FontFace*>& chain = FontLibrary::Get().Chain(style);
  if (chain.empty() || text.empty()) return out;
  FontFace* deva = FontLibrary::Get().Devanagari();

  // Split into runs of one face.
  struct Run {
    size_t begin, end;
    FontFace* face;
  };
  std::vector<Run> runs;
  for (size_t pos = 0; pos < text.size();) {
    size_t start = pos;
    char32_t c = Utf8Next(text, pos);
    FontFace* face = nullptr;
    // With no run yet, a leading space or mark picks a face like any other character.
    if (Inherits(c) && !runs.empty()) {
      face = runs.back().face;
    } else if (IsDevanagari(c) && deva) {
      face = deva;
    } else {
      // When no face in the chain has the character, the first one takes it.
      face = chain.front();
      for (FontFace* f : chain)
        if (f->HasGlyph(c)) {
          face = f;
          break;
        }
    }
    if (!runs.empty() && runs.back().face == face && runs.back().end == start)
      runs.back().end = pos;
    else
      runs.push_back(Run{start, pos, face});
  }

  hb_buffer_t* buffer = hb_buffer_create();
  static hb_language_t hindi = hb_language_from_string("hi", -1);
  for (const Run& run : runs) {
    // Shaping leaves glyphs in the buffer, so it is emptied before the next run.
    hb_buffer_clear_contents(buffer);
    // The whole text is the context, the run is the item: clusters come out
    // as byte offsets into the whole text.
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(run.begin),
                       static_cast<int>(run.end - run.begin));
    hb_buffer_guess_segment_properties(buffer);
    // Set after the guess, which may choose another direction; runs are appended left to right, so
    // their glyphs must be too.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    if (run.face == deva) hb_buffer_set_language(buffer, hindi);
    hb_shape(run.face->ShapingFont(pixelSize), buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned i = 0; i < count; ++i) {
      ShapedGlyph g;
      g.face = run.face->id();
      // After shaping, this HarfBuzz field holds a glyph index, no longer a character.
      g.glyph = info[i].codepoint;
      g.cluster = info[i].cluster;
      g.xAdvance = pos[i].x_advance;
      g.xOffset = pos[i].x_offset;
      g.yOffset = pos[i].y_offset;
      out->glyphs.push_back(g);
    }
  }
  hb_buffer_destroy(buffer);
  return out;
}

}  // namespace eng
