/*
 * Finds font files by family name, opens each with both FreeType and HarfBuzz, and hands out glyph
 * indices, metrics, scaled shaping fonts and coverage bitmaps. Chain asks Latin and Devanagari,
 * which go through FindFamily to LoadFile; faces are created there and owned by the library, so
 * callers hold plain pointers that last as long as it does. Lookups, sizes and chains are cached
 * on first use without locks, so calls must not overlap between threads.
 */
#include "platform/text/font_library.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <map>

#include "platform/core/log.h"

namespace eng {

struct FontFace::Impl {
  FT_Face ft = nullptr;
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbUnscaled = nullptr;  // glyph lookups
  // Keyed by pixel size; the face owns these fonts, so callers must not destroy them.
  std::map<int, hb_font_t*> bySize;
  int ftSize = -1;  // pixel size currently set on the FreeType face
};

FontFace::~FontFace() {
  if (!impl_) return;
  for (auto& [size, font] : impl_->bySize) hb_font_destroy(font);
  if (impl_->hbUnscaled) hb_font_destroy(impl_->hbUnscaled);
  if (impl_->hbFace) hb_face_destroy(impl_->hbFace);
  if (impl_->ft) FT_Done_Face(impl_->ft);
}

bool FontFace::HasGlyph(char32_t codepoint) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the font's missing-glyph shape, so a mapping to it counts as no glyph.
  return hb_font_get_nominal_glyph(impl_->hbUnscaled, codepoint, &glyph) && glyph != 0;
}

uint32_t FontFace::NominalGlyph(char32_t codepoint) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(impl_->hbUnscaled, codepoint, &glyph) ? glyph : 0;
}

hb_font_t* FontFace::ShapingFont(int pixelSize) {
  auto it = impl_->bySize.find(pixelSize);
  if (it != impl_->bySize.end()) return it->second;
  hb_font_t* font = hb_font_create(impl_->hbFace);
  hb_ot_font_set_funcs(font);
  // Makes HarfBuzz answer in 1/64 pixel: size 16 gives a scale of 1024.
  hb_font_set_scale(font, pixelSize * 64, pixelSize * 64);
  impl_->bySize[pixelSize] = font;
  return font;
}

FontMetrics FontFace::Metrics(int pixelSize) {
  hb_font_extents_t ext{};
  hb_font_get_h_extents(ShapingFont(pixelSize), &ext);
  FontMetrics m;
  m.ascender = ext.ascender / 64.f;
  // HarfBuzz gives the descender as a negative number; -240 becomes 3.75 pixels.
  m.descender = -ext.descender / 64.f;
  m.lineGap = ext.line_gap / 64.f;
  return m;
}

bool FontFace::Rasterize(uint32_t glyph, int pixelSize, GlyphBitmap& out) {
  FT_Face ft = impl_->ft;
  // The FreeType face holds one size at a time, so it is set again only on a change. FreeType
  // calls return 0 on success.
  if (impl_->ftSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize))) return false;
    impl_->ftSize = pixelSize;
  }
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)) return false;
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL)) return false;
  const FT_Bitmap& bm = ft->glyph->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = ft->glyph->bitmap_left;
  out.top = ft->glyph->bitmap_top;
  // A glyph without ink, such as a space, gets zero width and height and no pixels here, and still
  // counts as a success.
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y) {
    // pitch is the byte step between FreeType's rows and may exceed the width; out.pixels has no
    // gaps between rows.
    const unsigned char* row = bm.buffer + y * bm.pitch;
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<size_t>(y) * out.width);
  }
  return true;
}

struct FontLibrary::Impl {
  FT_Library ft = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces;
  // Holds file paths and "family:" keys side by side; a null value records a family that was not
  // found.
  std::map<std::string, FontFace*> byKey;
  std::vector<FontFace*> chains[2];
  bool chainsBuilt[2] = {false, false};
  bool fcReady = false;
};

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->ft)) {
    Log::Error("text: FreeType could not start; no text will be drawn");
    impl_->ft = nullptr;
  }
  impl_->fcReady = FcInit();
}

FontLibrary::~FontLibrary() {
  // Faces must go first: FT_Done_FreeType frees the faces still open, and ~FontFace would then
  // release them a second time.
  impl_->faces.clear();
  if (impl_->ft) FT_Done_FreeType(impl_->ft);
}

FontFace* FontLibrary::LoadFile(const std::string& path, const std::string& family) {
  if (!impl_->ft) return nullptr;
  // A path already loaded returns the existing face, with the family name it was first given.
  // Failures are not stored, so a later call tries again.
  auto it = impl_->byKey.find(path);
  if (it != impl_->byKey.end()) return it->second;
  FT_Face ft = nullptr;
  if (FT_New_Face(impl_->ft, path.c_str(), 0, &ft)) {
    Log::Error("text: cannot open the font file " + path);
    return nullptr;
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (!blob) {
    FT_Done_Face(ft);
    Log::Error("text: cannot read the font file " + path);
    return nullptr;
  }
  auto face = std::unique_ptr<FontFace>(new FontFace());
  face->impl_ = std::make_unique<FontFace::Impl>();
  face->impl_->ft = ft;
  face->impl_->hbFace = hb_face_create(blob, 0);
  // The HarfBuzz face keeps its own reference to the blob.
  hb_blob_destroy(blob);
  face->impl_->hbUnscaled = hb_font_create(face->impl_->hbFace);
  hb_ot_font_set_funcs(face->impl_->hbUnscaled);
  // The id is the index the face is about to take in faces, which Face() relies on. Faces are not
  // removed before the library ends, so ids stay valid.
  face->id_ = static_cast<int>(impl_->faces.size());
  face->family_ = family;
  face->path_ = path;
  FontFace* raw = face.get();
  impl_->faces.push_back(std::move(face));
  impl_->byKey[path] = raw;
  return raw;
}

FontFace* FontLibrary::FindFamily(const std::string& family, bool bold, const char* debianPackage) {
  std::string key = "family:" + family + (bold ? ":bold" : "");
  auto it = impl_->byKey.find(key);
  if (it != impl_->byKey.end()) return it->second;
  FontFace* face = nullptr;
  if (impl_->fcReady) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      FcChar8* matchedFamily = nullptr;
      // fontconfig always answers with something; only take the family asked for,
      // so a missing package is reported instead of silently using another font.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
          FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
          family == reinterpret_cast<const char*>(matchedFamily))
        face = LoadFile(reinterpret_cast<const char*>(file), family);
      // file and matchedFamily point into match, so it can be destroyed only after LoadFile has
      // used them.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  if (!face)
    Log::Error("text: the font '" + family + "' was not found (install the Debian package " + debianPackage + ")");
  // A miss is stored too, so the search and its error message happen once per key.
  impl_->byKey[key] = face;
  return face;
}

FontFace* FontLibrary::Latin(FontStyle style) {
  FontFace* face = FindFamily("DejaVu Sans", style == FontStyle::Bold, "fonts-dejavu-core");
  if (!face && style == FontStyle::Bold) face = FindFamily("DejaVu Sans", false, "fonts-dejavu-core");
  return face;
}

FontFace* FontLibrary::Devanagari() { return FindFamily("Lohit Devanagari", false, "fonts-lohit-deva"); }

const std::vector<FontFace*>& FontLibrary::Chain(FontStyle style) {
  int i = style == FontStyle::Bold ? 1 : 0;
  if (!impl_->chainsBuilt[i]) {
    // Set even if a face turns out to be missing: the chain then lacks it, holds no null, and is
    // not built again.
    impl_->chainsBuilt[i] = true;
    if (FontFace* latin = Latin(style)) impl_->chains[i].push_back(latin);
    if (FontFace* deva = Devanagari()) impl_->chains[i].push_back(deva);
  }
  return impl_->chains[i];
}

FontFace* FontLibrary::Face(int id) const {
  if (id < 0 || id >= static_cast<int>(impl_->faces.size())) return nullptr;
  return impl_->faces[static_cast<size_t>(id)].get();
}

}  // namespace eng
