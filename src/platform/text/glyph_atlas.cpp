/*
 * Maps a face, glyph and pixel size to a rectangle in one growing 8-bit bitmap. Find answers from
 * the glyph map; on a miss it rasterises, has Place reserve room on a shelf, calls Grow or Clear
 * when there is none, and copies the pixels in. TakeDirtyRows then tells which rows to upload.
 * Pointers from Find last until Clear, which a later Find may itself call.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>

#include "platform/core/process_state.h"
#include "platform/text/font_library.h"

namespace eng {
namespace {
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into neighbours
constexpr int kMaxSize = 4096;

uint64_t Key(int faceId, uint32_t glyph, int pixelSize) {
  // Face id in the top 16 bits, pixel size in the next 16, glyph index in the low 32: face 1, size
  // 20, glyph 5 gives 0x0001001400000005.
  return (uint64_t(uint32_t(faceId) & 0xFFFF) << 48) | (uint64_t(pixelSize & 0xFFFF) << 32) | glyph;
}
}  // namespace

namespace {
std::unique_ptr<GlyphAtlas>& Shared() {
  static std::unique_ptr<GlyphAtlas> atlas;
  return atlas;
}
[[maybe_unused]] const bool kResetRegistered = ProcessState::AddReset("glyph atlas", [] { Shared().reset(); });
}  // namespace

GlyphAtlas& GlyphAtlas::Get() {
  if (!Shared()) Shared() = std::make_unique<GlyphAtlas>();
  return *Shared();
}

// The whole bitmap starts dirty, so the first TakeDirtyRows covers all of it.
GlyphAtlas::GlyphAtlas(int size)
    : width_(size), height_(size), pixels_(size_t(size) * size, 0), dirtyTop_(0), dirtyBottom_(size) {}

bool GlyphAtlas::TakeDirtyRows(int& top, int& bottom) {
  if (dirtyBottom_ <= dirtyTop_) return false;
  top = dirtyTop_;
  bottom = dirtyBottom_;
  dirtyTop_ = dirtyBottom_ = 0;
  return true;
}

void GlyphAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelves_.clear();
  glyphs_.clear();
  ++version_;
  ++generation_;
  dirtyTop_ = 0;
  dirtyBottom_ = height_;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  // Best shelf: the lowest one the glyph fits in without wasting much height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (h <= s.height && s.x + w <= width_ && h * 10 >= s.height * 7 - 10)
      if (!best || s.height < best->height) best = &s;
  if (!best) {
    int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    // The spare height lets similar sizes share a shelf. A height of 20 opens one of 20 + 2 + 1 =
    // 23, which by the test above takes 16 (160 >= 151) but not 15 (150).
    int shelfHeight = h + h / 8 + 1;
    if (top + shelfHeight > height_ || w > width_) return false;
    shelves_.push_back(Shelf{top, shelfHeight, 0});
    best = &shelves_.back();
  }
  x = best->x;
  y = best->y;
  best->x += w;
  return true;
}

void GlyphAtlas::Grow() {
  // Doubling keeps every placed glyph's pixel position; only the texture
  // coordinates change, which the generation bump tells texts about.
  int newW = width_ * 2, newH = height_ * 2;
  std::vector<uint8_t> grown(size_t(newW) * newH, 0);
  for (int y = 0; y < height_; ++y)
    std::copy_n(pixels_.begin() + size_t(y) * width_, width_, grown.begin() + size_t(y) * newW);
  pixels_.swap(grown);
  width_ = newW;
  height_ = newH;
  ++version_;
  ++generation_;
  dirtyTop_ = 0;
  dirtyBottom_ = height_;
}

const AtlasGlyph* GlyphAtlas::Find(FontFace* face, uint32_t glyph, int pixelSize) {
  if (!face) return nullptr;
  uint64_t key = Key(face->id(), glyph, pixelSize);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  GlyphBitmap bm;
  if (!face->Rasterize(glyph, pixelSize, bm)) return nullptr;
  AtlasGlyph g;
  g.w = bm.width;
  g.h = bm.height;
  g.left = bm.left;
  g.top = bm.top;
  // A glyph without ink takes no room but is still stored below, so it is not rasterised again.
  if (g.w > 0 && g.h > 0) {
    int x = 0, y = 0;
    // From 1024 the atlas doubles to 2048 and 4096; after that it is emptied and the glyph gets
    // one more try.
    while (!Place(g.w + kPadding, g.h + kPadding, x, y)) {
      if (width_ < kMaxSize) {
        Grow();
      } else {
        Clear();
        if (!Place(g.w + kPadding, g.h + kPadding, x, y)) return nullptr;  // larger than the atlas
        break;
      }
    }
    g.x = x;
    g.y = y;
    for (int row = 0; row < g.h; ++row)
      std::copy_n(bm.pixels.begin() + size_t(row) * g.w, g.w, pixels_.begin() + size_t(y + row) * width_ + x);
    ++version_;
    // An empty range is replaced, not widened: its 0 would pull the top row up to 0.
    if (dirtyBottom_ <= dirtyTop_) {
      dirtyTop_ = y;
      dirtyBottom_ = y + g.h;
    } else {
      dirtyTop_ = std::min(dirtyTop_, y);
      dirtyBottom_ = std::max(dirtyBottom_, y + g.h);
    }
  }
  return &(glyphs_[key] = g);
}

}  // namespace eng
