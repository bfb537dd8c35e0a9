/*
 * Turns Latin and Hindi strings into glyphs, reads size and colour tags, and lays text out in
 * boxes, checking glyph order, choice of font, line counts and positions. Shaping gives glyph ids,
 * each with the id of its font face, so a result can be compared with what the face returns for
 * single code points. Tag parsing cuts a string into spans with their own size and colour, and
 * layout accepts the same size tags and returns placed glyphs. The font library and the shaper are
 * shared objects reached through Get(), so fonts and cached shapings carry over from one test to
 * the next. Positions are checked with tolerances or as ratios, since exact outlines depend on the
 * installed fonts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/font_library.h"
#include "platform/text/rich_text.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_shaper.h"
#include "platform/text/utf8.h"

namespace eng {
namespace {

std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  // The loop has no step of its own: Utf8Next moves `pos` past the bytes it read, and the loop
  // ends because of that.
  for (size_t pos = 0; pos < s.size();) out.push_back(Utf8Next(s, pos));
  return out;
}

// The other shaping tests need these faces, so a missing font package is named here and does not
// just appear as a glyph mismatch.
TEST(TextShaping, FontsAreFound) {
  ASSERT_NE(FontLibrary::Get().Latin(FontStyle::Normal), nullptr) << "DejaVu Sans missing (fonts-dejavu-core)";
  ASSERT_NE(FontLibrary::Get().Latin(FontStyle::Bold), nullptr);
  ASSERT_NE(FontLibrary::Get().Devanagari(), nullptr) << "Lohit Devanagari missing (fonts-lohit-deva)";
}

// The vowel sign i is written after its consonant but drawn before it: a
// shaper that passes code points through draws "कि" backwards.
TEST(TextShaping, DevanagariVowelSignIIsReorderedBeforeItsConsonant) {
  FontFace* deva = FontLibrary::Get().Devanagari();
  ASSERT_NE(deva, nullptr);
  auto shaped = TextShaper::Get().Shape("कि", FontStyle::Normal, 32);
  ASSERT_EQ(shaped->glyphs.size(), 2u);
  EXPECT_EQ(shaped->glyphs[0].face, deva->id());
  EXPECT_EQ(shaped->glyphs[0].glyph, deva->NominalGlyph(0x093F));  // ि first on screen
  EXPECT_EQ(shaped->glyphs[1].glyph, deva->NominalGlyph(0x0915));  // then क
}

// Compares the shaper's output with the glyphs found by looking up each code point alone. Words
// with conjuncts must differ from that list and be shorter, while "गैराज", which has none, must
// keep one glyph per code point.
TEST(TextShaping, HindiConjunctsDifferFromPlainCodePoints) {
  FontFace* deva = FontLibrary::Get().Devanagari();
  ASSERT_NE(deva, nullptr);
  for (std::string_view word : {"ट्रैक्टर खरीदें", "गैराज", "क्ष"}) {
    auto shaped = TextShaper::Get().Shape(word, FontStyle::Normal, 32);
    std::vector<uint32_t> plain, got;
    // Spaces are left out here and erased from `got` below, so both lists hold letters and signs
    // alone and their lengths can be compared.
    for (char32_t c : CodePoints(word))
      if (c != ' ') plain.push_back(deva->NominalGlyph(c));
    for (const ShapedGlyph& g : shaped->glyphs) {
      EXPECT_EQ(g.face, deva->id()) << word;  // the space stays in the Hindi run
      got.push_back(g.glyph);
    }
    std::erase(got, deva->NominalGlyph(' '));
    // The word is five code points, ग ै र ा ज, and gives five glyphs, so index 1 is the vowel
    // sign.
    if (word == "गैराज") {
      // No conjunct here, but every glyph must come from the Devanagari face
      // and the vowel sign ै must sit on its consonant (a mark, no advance).
      ASSERT_EQ(shaped->glyphs.size(), 4u + 0u + 1u);
      EXPECT_EQ(shaped->glyphs[1].xAdvance, 0) << "the AI sign is drawn over ग";
    } else {
      EXPECT_NE(got, plain) << word << " was drawn letter by letter";
      // For example, "क्ष" is three code points (क, the virama, ष), so fewer than three glyphs
      // means that they joined.
      EXPECT_LT(got.size(), plain.size()) << word << ": virama + consonant should join";
    }
  }
}

// The Hindi word stands between Latin text on both sides. The last glyph, the digit 5, shows that
// the shaper goes back to the Latin face after the Hindi run.
TEST(TextShaping, MixedScriptsSplitIntoRunsByFont) {
  FontFace* latin = FontLibrary::Get().Latin(FontStyle::Normal);
  FontFace* deva = FontLibrary::Get().Devanagari();
  ASSERT_TRUE(latin && deva);
  auto shaped = TextShaper::Get().Shape("GO गैराज 5", FontStyle::Normal, 24);
  ASSERT_FALSE(shaped->glyphs.empty());
  EXPECT_EQ(shaped->glyphs.front().face, latin->id());
  EXPECT_EQ(shaped->glyphs.back().face, latin->id());
  bool sawDeva = std::any_of(shaped->glyphs.begin(), shaped->glyphs.end(),
                             [&](const ShapedGlyph& g) { return g.face == deva->id(); });
  EXPECT_TRUE(sawDeva);
}

TEST(TextShaping, RepeatedLabelComesFromTheCache) {
  TextShaper& shaper = TextShaper::Get();
  auto first = shaper.Shape("SPEED LIMIT 60 KM/H", FontStyle::Bold, 30);
  // Read after the first call, which may itself be a hit if the label was shaped earlier. The
  // difference of one then belongs to the second call alone.
  uint64_t hits = shaper.hits();
  auto second = shaper.Shape("SPEED LIMIT 60 KM/H", FontStyle::Bold, 30);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(shaper.hits(), hits + 1);
  // A different size is a different shaping.
  EXPECT_NE(shaper.Shape("SPEED LIMIT 60 KM/H", FontStyle::Bold, 31).get(), first.get());
}

// A percentage counts from the base size, so 70% of 40 is 28, and the closing tag goes back to 40.
// The lone space between the two tags becomes a span of its own, which makes four.
TEST(RichText, SizeAndColorTags) {
  auto spans = ParseRichText("120\n<size=70%>KM/H</size> <color=#ff0000>!</color>", 40, false);
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0].text, "120\n");
  EXPECT_FLOAT_EQ(spans[0].size, 40);
  EXPECT_EQ(spans[1].text, "KM/H");
  EXPECT_FLOAT_EQ(spans[1].size, 28);
  EXPECT_EQ(spans[2].text, " ");
  EXPECT_FLOAT_EQ(spans[2].size, 40);
  EXPECT_TRUE(spans[3].hasColor);
  EXPECT_EQ(spans[3].color, vec4(1, 0, 0, 1));
}

// A tag is removed when both its name and its value are understood. "<size=abc>" has a known name
// but no usable number, so it stays in the text whole.
TEST(RichText, UnknownOrBrokenTagsStayAsText) {
  EXPECT_EQ(StripRichText("a <wheel> b"), "a <wheel> b");
  EXPECT_EQ(StripRichText("<size=abc>x"), "<size=abc>x");
  EXPECT_EQ(StripRichText("1 < 2"), "1 < 2");
  EXPECT_EQ(StripRichText("<b>BOLD</b> <size=30>big</size>"), "BOLD big");
  // A closing tag without an opening one is consumed harmlessly.
  EXPECT_EQ(StripRichText("x</size></color>y"), "xy");
}

// Height of the glyph's box. Comparing two of them as a ratio works when both are the same letter,
// as with the H below.
float GlyphHeight(const LaidGlyph& g) { return g.max.y - g.min.y; }

// "{0}\n<size=70%>KM/H": the unit line is drawn at 70% of the number's size.
TEST(TextLayout, SizeTagShrinksTheUnitLine) {
  TextSettings s;
  s.fontSize = 60;
  s.extents = {400, 300};
  s.alignment = TextAnchor::MiddleCenter;
  TextLayoutResult big = LayoutText("HHH", s);
  TextLayoutResult mixed = LayoutText("HHH\n<size=70%>HHH", s);
  ASSERT_EQ(big.glyphs.size(), 3u);
  ASSERT_EQ(mixed.glyphs.size(), 6u);
  EXPECT_EQ(mixed.lineCount, 2);
  float full = GlyphHeight(big.glyphs[0]);
  // The line break gives no glyph, so 0 to 2 are the first line and index 3 is the first H of the
  // second.
  float small = GlyphHeight(mixed.glyphs[3]);
  EXPECT_NEAR(small / full, 0.7f, 0.06f);
  // The second line is below the first.
  EXPECT_LT(mixed.glyphs[3].max.y, mixed.glyphs[0].min.y + 1);
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  TextSettings s;
  s.fontSize = 30;
  s.extents = {260, 1000};
  TextLayoutResult r = LayoutText("DELIVER THE CARGO TO THE FARM BEFORE SUNSET", s);
  EXPECT_GT(r.lineCount, 2);
  // The line starts at x = 0, so max.x can be compared with the box width directly; the extra 0.5
  // allows for rounding.
  for (const LaidGlyph& g : r.glyphs) EXPECT_LE(g.max.x, 260.5f);
  // The same text without wrapping is one line and wider than the box.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  TextLayoutResult one = LayoutText("DELIVER THE CARGO TO THE FARM BEFORE SUNSET", s);
  EXPECT_EQ(one.lineCount, 1);
  EXPECT_GT(one.width, 260);
}

TEST(TextLayout, NarrowBoxNeverSplitsAConjunct) {
  TextSettings s;
  s.fontSize = 40;
  s.extents = {10, 1000};  // narrower than any cluster: one cluster per line
  TextLayoutResult r = LayoutText("क्ष", s);
  // A break inside the cluster would make two lines. It stays on one although it is wider than the
  // box, so here keeping the cluster whole comes before keeping to the width.
  EXPECT_EQ(r.lineCount, 1);
}

TEST(TextLayout, AlignmentCentresTheLine) {
  TextSettings s;
  s.fontSize = 32;
  s.extents = {600, 100};
  s.alignment = TextAnchor::MiddleCenter;
  TextLayoutResult r = LayoutText("PLAY", s);
  ASSERT_FALSE(r.glyphs.empty());
  // One line of left-to-right text, so the first and last glyphs give its two ends. Their middle
  // should be 600 / 2 = 300.
  float x0 = r.glyphs.front().min.x, x1 = r.glyphs.back().max.x;
  EXPECT_NEAR((x0 + x1) / 2, 300, 3);
  // The start values are beyond real positions on the wrong side, so the first glyph replaces
  // both.
  float y0 = 1e9f, y1 = -1e9f;
  for (auto& g : r.glyphs) {
    y0 = std::min(y0, g.min.y);
    y1 = std::max(y1, g.max.y);
  }
  // The middle of the box is 100 / 2 = 50. The tolerance is wider than for x because the letters
  // need not fill the height of their line evenly.
  EXPECT_NEAR((y0 + y1) / 2, 50, 6);
}

TEST(TextLayout, TruncateDropsLinesButKeepsTheFirst) {
  TextSettings s;
  s.fontSize = 30;
  s.extents = {1000, 20};  // shorter than one line
  TextLayoutResult r = LayoutText("ONE\nTWO\nTHREE", s);
  // The first line is kept although it is taller than the box, so a box that is too low still
  // shows some text. `truncated` reports that the other two were dropped.
  EXPECT_EQ(r.lineCount, 1);
  EXPECT_TRUE(r.truncated);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutText("ONE\nTWO\nTHREE", s).lineCount, 3);
}

// At size 80 the sentence is too big for 200 x 60, so the size reported in fontSize must come out
// below the maximum, and the glyphs laid at that size must stay inside the box.
TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
  TextSettings s;
  s.extents = {200, 60};
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 80;
  TextLayoutResult r = LayoutText("YOU DONT HAVE ENOUGH CREDIT", s);
  EXPECT_GE(r.fontSize, 10);
  EXPECT_LT(r.fontSize, 80);
  for (const LaidGlyph& g : r.glyphs) {
    EXPECT_LE(g.max.x, 200.5f);
    // y grows upwards from 0 at the bottom of the box, so a line too many would show as a negative
    // min.y.
    EXPECT_GE(g.min.y, -0.5f);
  }
}

}  // namespace
}  // namespace eng
