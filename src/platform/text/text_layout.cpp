/*
 * Turns a string into glyph quads in stages: spans are shaped into atoms grouped by paragraph,
 * atoms are broken into lines, lines are measured, and the lines that are kept are placed against
 * the rectangle. The stages work in pixels: layout units are multiplied by pixelsPerUnit on the
 * way in and divided by it on the way out. Best fit repeats the stages before the atlas for
 * several sizes, while the atlas is consulted just for the final placement. The metrics cache is
 * local to one call and shared by its passes.
 */
#include "platform/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/text/glyph_atlas.h"
#include "platform/text/rich_text.h"
#include "platform/text/text_shaper.h"

namespace eng {
namespace {

// One shaped glyph cut loose from its span. It carries its own face, size and colour, so a line
// can mix spans without looking back at the markup.
struct Atom {
  int face;
  uint32_t glyph;
  int pixelSize;
  float advance, xOffset, yOffset;  // pixels
  vec4 color;
  bool isSpace;
  bool clusterStart;  // a line may start here
};

// The text between two newlines. Span boundaries do not end a paragraph, and one without atoms
// still takes up a line.
struct Paragraph {
  std::vector<Atom> atoms;
  int pixelSize;  // size of the text where the paragraph starts (empty lines)
};

// Refers to atoms by index rather than by pointer, so it stays valid when the paragraphs are moved
// along with it.
struct Line {
  size_t begin, end;  // atoms [begin, end) of one paragraph
  size_t para;
  float width;  // pixels, without trailing spaces
  float ascender, descender, gap;
};

class MetricsCache {
 public:
  FontMetrics Get(int face, int pixelSize) {
    auto key = std::make_pair(face, pixelSize);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    FontFace* f = FontLibrary::Get().Face(face);
    // Without a face the height is estimated, so lines do not collapse: 100 pixels give 93 above
    // the baseline and 24 below.
    FontMetrics m = f ? f->Metrics(pixelSize) : FontMetrics{pixelSize * 0.93f, pixelSize * 0.24f, 0};
    return cache_[key] = m;
  }

 private:
  std::map<std::pair<int, int>, FontMetrics> cache_;
};

// At least one pixel, as a size of 0.3 at scale 1 would round to 0. Shape also relies on 0 meaning
// "not set yet".
int PixelSize(float size, float ppu) { return std::max(1, static_cast<int>(std::lround(size * ppu))); }

// Newlines close a paragraph, so "a\n" gives two, the second one empty. The result holds at least
// one paragraph even for empty text.
std::vector<Paragraph> Shape(std::string_view text, const TextSettings& s, float fontSize) {
  std::vector<Paragraph> paras(1);
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.f;
  bool first = true;
  for (const TextSpan& span : ParseRichText(text, fontSize, s.style == FontStyle::Bold, s.richText)) {
    int px = PixelSize(span.size, ppu);
    if (first) paras.back().pixelSize = px;
    first = false;
    vec4 color = s.color;
    // A colour tag replaces the label's red, green and blue, but the alphas multiply: 0.5 in the
    // tag on a label at 0.5 gives 0.25, so a faded label fades its coloured words too.
    if (span.hasColor) color = vec4(vec3(span.color), span.color.a * s.color.a);
    FontStyle style = span.bold ? FontStyle::Bold : FontStyle::Normal;
    std::string_view rest = span.text;
    for (;;) {
      size_t nl = rest.find('\n');
      std::string_view piece = rest.substr(0, nl);
      if (!piece.empty()) {
        auto shaped = TextShaper::Get().Shape(piece, style, px);
        // No real byte offset matches this value, so the first glyph of a piece counts as a
        // cluster start.
        uint32_t lastCluster = UINT32_MAX;
        for (const ShapedGlyph& g : shaped->glyphs) {
          Atom a;
          a.face = g.face;
          a.glyph = g.glyph;
          a.pixelSize = px;
          // Shaped distances are 26.6 fixed point: 640 is 10 pixels.
          a.advance = g.xAdvance / 64.f;
          a.xOffset = g.xOffset / 64.f;
          a.yOffset = g.yOffset / 64.f;
          a.color = color;
          // Clusters are byte offsets into the piece that was shaped, not into the whole label, so
          // they index the piece directly.
          a.isSpace = g.cluster < piece.size() && (piece[g.cluster] == ' ' || piece[g.cluster] == '\t');
          a.clusterStart = g.cluster != lastCluster;
          lastCluster = g.cluster;
          paras.back().atoms.push_back(a);
        }
      }
      if (nl == std::string_view::npos) break;
      rest = rest.substr(nl + 1);
      paras.emplace_back();
      paras.back().pixelSize = px;
    }
  }
  // Still 0 when the parser returned no spans; the label's own size then gives the empty line its
  // height.
  if (paras.front().pixelSize == 0) paras.front().pixelSize = PixelSize(fontSize, ppu);
  return paras;
}

void MeasureLine(Line& line, const Paragraph& para, MetricsCache& metrics, int primaryFace, int languageFace) {
  line.width = 0;
  line.ascender = line.descender = line.gap = 0;
  // Trailing spaces are left out of the width, so they do not shift centred or right-aligned
  // lines. They still count towards the line's height.
  size_t visibleEnd = line.end;
  while (visibleEnd > line.begin && para.atoms[visibleEnd - 1].isSpace) --visibleEnd;
  for (size_t i = line.begin; i < line.end; ++i) {
    const Atom& a = para.atoms[i];
    if (i < visibleEnd) line.width += a.advance;
    FontMetrics m = metrics.Get(a.face, a.pixelSize);
    line.ascender = std::max(line.ascender, m.ascender);
    line.descender = std::max(line.descender, m.descender);
    line.gap = std::max(line.gap, m.lineGap);
  }
  // No atoms to measure, so the height comes from the primary face at the size in force where the
  // paragraph starts.
  if (line.begin == line.end) {
    FontMetrics m = metrics.Get(primaryFace, para.pixelSize);
    line.ascender = m.ascender;
    line.descender = m.descender;
    line.gap = m.lineGap;
  }
  // A label in a language with taller letters keeps their line height even
  // when this text has none of them, so a screen's layout does not jump
  // between strings of one language.
  if (languageFace > 0) {
    FontMetrics m = metrics.Get(languageFace, para.pixelSize);
    line.ascender = std::max(line.ascender, m.ascender);
    line.descender = std::max(line.descender, m.descender);
    line.gap = std::max(line.gap, m.lineGap);
  }
}

// Greedy: atoms are added until one would pass the edge, then the line ends after the last space,
// or before the current cluster if the line has no space. With a width of 100, a word of 60, a
// space of 5 and a word of 60, the second word overflows and moves down whole.
std::vector<Line> BreakLines(const std::vector<Paragraph>& paras, float maxWidth, bool wrap, MetricsCache& metrics,
                             int primaryFace, int languageFace) {
  std::vector<Line> lines;
  for (size_t pi = 0; pi < paras.size(); ++pi) {
    const Paragraph& p = paras[pi];
    size_t lineStart = 0;
    float width = 0;
    size_t lastBreak = 0;  // first atom after the latest run of spaces, 0 if none
    for (size_t i = 0; i < p.atoms.size(); ++i) {
      const Atom& a = p.atoms[i];
      // Spaces do not trigger a wrap, so they may hang over the edge, and a run of them stays on
      // the line it ends.
      if (a.isSpace) {
        width += a.advance;
        lastBreak = i + 1;
        continue;
      }
      // Requiring an atom already on the line keeps a glyph wider than the rectangle from
      // producing empty lines. The small tolerance absorbs rounding in the summed advances.
      if (wrap && i > lineStart && width + a.advance > maxWidth + 0.01f) {
        size_t end = 0;
        if (lastBreak > lineStart)
          end = lastBreak;  // at the last space
        else if (a.clusterStart)
          end = i;  // one long word: break between clusters
        if (end > lineStart) {
          lines.push_back(Line{lineStart, end, pi, 0, 0, 0, 0});
          lineStart = end;
          width = 0;
          // The atoms from the break up to this one now belong to the new line, so their advances
          // are added up again.
          for (size_t k = end; k < i; ++k) width += p.atoms[k].advance;
          lastBreak = 0;
        }
      }
      width += a.advance;
    }
    // The rest of the paragraph, or an empty line for an empty paragraph; the list of lines is
    // therefore not empty.
    lines.push_back(Line{lineStart, p.atoms.size(), pi, 0, 0, 0, 0});
  }
  for (Line& l : lines) MeasureLine(l, paras[l.para], metrics, primaryFace, languageFace);
  return lines;
}

float LineHeight(const Line& l, float spacing) { return (l.ascender + l.descender + l.gap) * spacing; }

// The last line adds neither gap nor spacing, as nothing follows it. Two lines with ascender 20,
// descender 5 and gap 3 at spacing 1 take 28 + 25 = 53.
float BlockHeight(const std::vector<Line>& lines, size_t count, float spacing) {
  float h = 0;
  for (size_t i = 0; i < count; ++i)
    h += i + 1 < count ? LineHeight(lines[i], spacing) : lines[i].ascender + lines[i].descender;
  return h;
}

int PrimaryFace(FontStyle style) {
  FontFace* f = FontLibrary::Get().Latin(style);
  return f ? f->id() : 0;
}

struct Fit {
  std::vector<Paragraph> paras;
  std::vector<Line> lines;
};

Fit Prepare(std::string_view text, const TextSettings& s, float fontSize, MetricsCache& metrics) {
  Fit f;
  f.paras = Shape(text, s, fontSize);
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.f;
  bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  f.lines = BreakLines(f.paras, s.extents.x * ppu, wrap, metrics, PrimaryFace(s.style), s.font ? s.font->id() : 0);
  return f;
}

// Width is checked as well as height, because a line can exceed the rectangle when wrapping is off
// or a single cluster is too wide.
bool Fits(const Fit& f, const TextSettings& s) {
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.f;
  for (const Line& l : f.lines)
    if (l.width > s.extents.x * ppu + 0.5f) return false;
  return BlockHeight(f.lines, f.lines.size(), s.lineSpacing) <= s.extents.y * ppu + 0.5f;
}

}  // namespace

vec2 PreferredTextSize(std::string_view text, const TextSettings& settings) {
  MetricsCache metrics;
  const float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.f;
  TextSettings unwrapped = settings;
  unwrapped.horizontalOverflow = HorizontalWrapMode::Overflow;
  Fit free = Prepare(text, unwrapped, settings.fontSize, metrics);
  float width = 0;
  for (const Line& l : free.lines) width = std::max(width, l.width);
  // Both branches yield a temporary that the reference keeps alive, so the unwrapped result is
  // copied in Overflow mode rather than shaped again.
  const Fit& wrapped = settings.horizontalOverflow == HorizontalWrapMode::Wrap
                           ? Prepare(text, settings, settings.fontSize, metrics)
                           : free;
  return vec2(width, BlockHeight(wrapped.lines, wrapped.lines.size(), settings.lineSpacing)) / ppu;
}

TextLayoutResult LayoutText(std::string_view text, const TextSettings& s) {
  TextLayoutResult out;
  MetricsCache metrics;
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.f;
  const float rectW = s.extents.x * ppu, rectH = s.extents.y * ppu;

  float fontSize = s.fontSize;
  Fit fit;
  if (s.bestFit) {
    // Largest whole size that fits; every candidate's shaping is cached.
    int lo = std::max(1, static_cast<int>(std::floor(s.minSize))), hi = std::max(lo, static_cast<int>(s.maxSize));
    // Stays the result when no size fits, so the text is then laid out at the minimum.
    int best = lo;
    // Bisection, which relies on smaller sizes fitting whenever a larger one does. From 10 to 40
    // it tries 25; if that fits it tries 33, and if that fails, 29.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (Fits(Prepare(text, s, static_cast<float>(mid), metrics), s)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    fontSize = static_cast<float>(best);
  }
  fit = Prepare(text, s, fontSize, metrics);
  out.fontSize = fontSize;

  size_t count = fit.lines.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    // Drop lines that would end below the rectangle; the first line always
    // stays so a label slightly too small still says something.
    while (count > 1 && BlockHeight(fit.lines, count, s.lineSpacing) > rectH + 0.5f) --count;
    out.truncated = count < fit.lines.size();
  }
  out.lineCount = static_cast<int>(count);
  float blockH = BlockHeight(fit.lines, count, s.lineSpacing);

  // Relies on the anchors being numbered row by row, three to a row: 5 is column 2, row 1, the
  // middle right.
  int column = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(s.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  float top = 0;                                   // pixels down from the rectangle's top to the block's top
  // Negative when the block is taller than the rectangle: a block of 80 in a height of 50 starts
  // 15 above it when centred and 30 above when lowered.
  if (row == 1) top = std::round((rectH - blockH) / 2);
  if (row == 2) top = std::round(rectH - blockH);

  GlyphAtlas& atlas = GlyphAtlas::Get();
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Read before any lookup, so a rebuild of the atlas during this pass shows up as a changed
    // number and the quads with outdated UVs are discarded.
    uint64_t generation = atlas.generation();
    out.glyphs.clear();
    out.width = 0;
    float y = top;
    for (size_t li = 0; li < count; ++li) {
      const Line& line = fit.lines[li];
      const Paragraph& para = fit.paras[line.para];
      float baseline = std::round(y + line.ascender);  // pixels down from the rect top
      float x = 0;
      if (column == 1) x = std::round((rectW - line.width) / 2);
      if (column == 2) x = std::round(rectW - line.width);
      out.width = std::max(out.width, line.width);
      float pen = x;
      for (size_t i = line.begin; i < line.end; ++i) {
        const Atom& a = para.atoms[i];
        if (!a.isSpace) {
          const AtlasGlyph* g = atlas.Find(FontLibrary::Get().Face(a.face), a.glyph, a.pixelSize);
          if (g && g->w > 0) {
            float gx = std::round(pen + a.xOffset) + g->left;
            float gyTop = baseline - std::round(a.yOffset) - g->top;  // down from the rect top
            LaidGlyph lg;
            // Flips from y down to y up: in a height of 100, a glyph 10 tall whose top is 20 down
            // spans 70 to 80.
            lg.min = vec2(gx, rectH - (gyTop + g->h)) / ppu;
            lg.max = vec2(gx + g->w, rectH - gyTop) / ppu;
            lg.uvMin = vec2(g->x, g->y);
            lg.uvMax = vec2(g->x + g->w, g->y + g->h);
            lg.color = a.color;
            out.glyphs.push_back(lg);
          }
        }
        // The pen keeps its fraction and just the drawn position is rounded, so errors do not add
        // up: advances of 7.3 put glyphs at 7, 15 and 22.
        pen += a.advance;
      }
      y += LineHeight(line, s.lineSpacing);
    }
    // A glyph that filled the atlas moved the others; lay out once more.
    if (atlas.generation() == generation) break;
  }
  out.atlasGeneration = atlas.generation();
  out.width /= ppu;
  out.height = blockH / ppu;
  return out;
}

}  // namespace eng
