/*
 * Measures a label and turns its text into glyph quads. Measuring and drawing both pass the
 * label's fields through Settings, so they work from the same font, wrapping and spacing. Drawing
 * also records the scale it was given, and later measurements use that scale.
 */
#include "platform/ui/text.h"

#include "platform/text/glyph_atlas.h"
#include "platform/text/rich_text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace eng::ui {

std::string Text::visibleText() const { return supportRichText ? StripRichText(text) : text; }

std::shared_ptr<Texture> Text::mainTexture() const { return UiSystem::GlyphTexture(); }

float Text::PixelsPerUnit() const {
  // The scale the UI system last drew this label at; a label not drawn yet
  // asks its canvas.
  if (drawnPpu_ > 0) return drawnPpu_;
  Canvas* c = Canvas::FindRoot(gameObject());
  // Outside a canvas one unit counts as one pixel.
  return c ? c->scaleFactor() : 1.f;
}

TextSettings Text::Settings(vec2 extents, float ppu) const {
  TextSettings s;
  s.fontSize = fontSize;
  s.style = fontStyle;
  s.color = color;
  s.alignment = alignment;
  s.richText = supportRichText;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.pixelsPerUnit = ppu;
  s.extents = extents;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  s.font = font;
  return s;
}

vec2 Text::preferredSize() const {
  float ppu = PixelsPerUnit();
  float width = const_cast<Text*>(this)->rectTransform()->rect().width;
  // The key holds the raw bytes of the floats, so even a tiny change of width or scale measures
  // again, while repeated calls reuse prefSize_.
  std::string key = text;
  key.append(reinterpret_cast<const char*>(&fontSize), sizeof(float));
  key.append(reinterpret_cast<const char*>(&ppu), sizeof(float));
  key.append(reinterpret_cast<const char*>(&width), sizeof(float));
  key += static_cast<char>(fontStyle);
  key += static_cast<char>(horizontalOverflow);
  key += supportRichText ? 'r' : 'p';
  key.append(reinterpret_cast<const char*>(&lineSpacing), sizeof(float));
  key += static_cast<char>(font ? font->id() : 0);
  if (key != prefKey_) {
    prefKey_ = key;
    prefSize_ = PreferredTextSize(text, Settings(vec2(width, 0), ppu));
  }
  return prefSize_;
}

void Text::AppendState(std::string& key) const {
  Graphic::AppendState(key);
  key += text;
  // Marks where the text ends and the raw field values begin.
  key += '\0';
  Put(key, fontSize);
  Put(key, fontStyle);
  Put(key, alignment);
  Put(key, supportRichText);
  Put(key, horizontalOverflow);
  Put(key, verticalOverflow);
  Put(key, lineSpacing);
  Put(key, resizeTextForBestFit);
  Put(key, font ? font->id() : 0);
  Put(key, resizeTextMinSize);
  Put(key, resizeTextMaxSize);
  // Texture coordinates in the mesh come from the atlas, so a new generation has to change the key
  // even when the label's own fields stay the same.
  Put(key, GlyphAtlas::Get().generation());
}

void Text::OnPopulateMesh(UiMesh& mesh, const Rect& r, float ppu) {
  drawnPpu_ = ppu;
  layout_ = LayoutText(text, Settings(vec2(r.width, r.height), ppu));
  const GlyphAtlas& atlas = GlyphAtlas::Get();
  const float w = float(atlas.width()), h = float(atlas.height());
  // Four vertices a glyph: 16383 glyphs make 65532 vertices, which stays within 65535. Glyphs past
  // that are not drawn.
  const size_t maxGlyphs = 65535 / 4;
  size_t count = std::min(layout_.glyphs.size(), maxGlyphs);
  mesh.vertices.reserve(count * 4);
  mesh.indices.reserve(count * 6);
  for (size_t i = 0; i < count; ++i) {
    const LaidGlyph& g = layout_.glyphs[i];
    // Atlas rows run top-down; the texture is stored bottom row first.
    vec2 uvMin(g.uvMin.x / w, 1.f - g.uvMax.y / h);
    // The flip swaps top and bottom: in an atlas 1024 high, rows 0..32 become v 0.96875..1.
    vec2 uvMax(g.uvMax.x / w, 1.f - g.uvMin.y / h);
    mesh.AddQuad(vec2(r.x, r.y) + g.min, vec2(r.x, r.y) + g.max, uvMin, uvMax, g.color);
  }
}

}  // namespace eng::ui
