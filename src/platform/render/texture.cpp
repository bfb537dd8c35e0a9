/*
 * Decodes, stores, edits and encodes RGBA8 images on the CPU side. Files and memory blocks both
 * pass through Decode, which checks the claimed sizes before allocating for pixels and flips the
 * rows to bottom first; encoding flips them back. Each texture carries a version number that Apply
 * raises, and comparing it with the version last uploaded tells whether the GPU copy is stale.
 * Code that writes single pixels therefore has to call Apply afterwards, while the calls that
 * replace the whole contents do it themselves or start with a texture never uploaded.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/core/log.h"

// stb is compiled privately into this file (STATIC) so another folder that
// also uses stb cannot collide with these symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_PSD
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_GIF
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

int TextureSettings::globalMipmapLimit = 0;
bool TextureSettings::anisotropic = false;

namespace {

// Adding 0.5 rounds to nearest, so 0.5 becomes 128 rather than 127, and a value read by GetPixel
// writes back as the same byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

constexpr int kMaxSide = 16384;

// True unless `data` is a PNG whose chunks claim more bytes than it holds.
// The decoder grows its buffer to what a chunk claims before reading it, so
// a few bytes claiming a gigabyte of image data cost a gigabyte.
bool PngChunksFit(const uint8_t* data, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;  // not a PNG: another decoder's business
  size_t at = 8;
  while (at + 8 <= size) {  // a chunk's length and type; its data and check sum follow
    const uint32_t length = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                            (uint32_t{data[at + 2]} << 8) | uint32_t{data[at + 3]};
    // The loop condition guarantees at least 8 bytes from `at`, so the subtraction cannot wrap.
    // With 20 bytes left, a claim of 12 passes and 13 is refused.
    if (length > size - at - 8) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    // Steps over length, type and check sum, 4 bytes each, plus the data. This may land past the
    // end, which ends the loop.
    at += 12 + static_cast<size_t>(length);
  }
  return true;  // cut short inside a chunk header: the decoder reports it
}

// Decodes to RGBA8, bottom row first. Empty on failure. The size is read from
// the header first: a hundred bytes claiming 57825 x 4112 would otherwise
// cost gigabytes before the decoder finds there are no pixels.
bool Decode(const uint8_t* data, size_t size, int& w, int& h, std::vector<uint8_t>& out, std::string& why) {
  // stb takes the length as an int, so a larger size must be refused before the casts below.
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    why = "empty or too large";
    return false;
  }
  int comp = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp)) {
    why = "not a readable PNG or JPEG image";
    return false;
  }
  if (!PngChunksFit(data, size)) {
    why = "a part of the PNG claims more bytes than the file holds (damaged or cut short)";
    return false;
  }
  // The cap also bounds memory: the largest accepted picture, 16384 x 16384, takes 1 GiB as RGBA.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    why = "the picture claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
          std::to_string(kMaxSide) + " on a side";
    return false;
  }
  // The final 4 asks for RGBA whatever the file holds; comp only receives the file's own channel
  // count.
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &comp, 4);
  if (!px) {
    why = "the image data is damaged or cut short";
    return false;
  }
  // The decoder has written w and h again, and the copy below relies on them, so they are checked
  // once more. From here on px must be freed on each way out.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    why = "the image size changed while decoding";
    stbi_image_free(px);
    return false;
  }
  out.resize(static_cast<size_t>(w) * h * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  // Rows are mirrored: with h = 3, decoded row 0 goes to row 2 and row 2 to row 0.
  for (int y = 0; y < h; ++y) std::memcpy(&out[static_cast<size_t>(h - 1 - y) * row], px + y * row, row);
  stbi_image_free(px);
  return true;
}

// Callback for stb's PNG writer, which may deliver its output in several pieces; context is the
// vector that collects them.
void AppendBytes(void* context, void* data, int size) {
  auto* v = static_cast<std::vector<uint8_t>*>(context);
  auto* b = static_cast<uint8_t*>(data);
  v->insert(v->end(), b, b + size);
}

}  // namespace

Texture::Texture(int width, int height) { Reinitialize(width, height); }

// A virtual call in a destructor reaches this class's own version, so a derived class has to
// release its GPU objects in its own destructor.
Texture::~Texture() { ForgetGpuObjects(); }

std::shared_ptr<Texture> Texture::Create(int width, int height, const uint8_t* rgba) {
  auto t = std::make_shared<Texture>(width, height);
  if (rgba) t->SetPixels32(rgba);
  return t;
}

std::shared_ptr<Texture> Texture::LoadPNG(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("could not open the image " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromMemory(bytes.data(), bytes.size(), path);
}

std::shared_ptr<Texture> Texture::FromMemory(const uint8_t* data, size_t size, const std::string& what) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  std::string why;
  if (!Decode(data, size, w, h, px, why)) {
    Log::Error("could not decode " + what + ": " + why);
    return nullptr;
  }
  // Starting at 0 x 0 avoids allocating and clearing pixels that the decoded buffer replaces at
  // once. No Apply is needed, as nothing has been uploaded yet.
  auto t = std::make_shared<Texture>(0, 0);
  t->width_ = w;
  t->height_ = h;
  t->pixels_ = std::move(px);
  return t;
}

const std::shared_ptr<Texture>& Texture::white() {
  // Built on first use and then shared by its callers, so an edit to its pixels would show
  // wherever it is used.
  static std::shared_ptr<Texture> t = [] {
    auto x = std::make_shared<Texture>(2, 2);
    std::fill(x->pixels_.begin(), x->pixels_.end(), 255);
    x->mipmaps = false;
    return x;
  }();
  return t;
}

const std::shared_ptr<Texture>& Texture::black() {
  static std::shared_ptr<Texture> t = [] {
    auto x = std::make_shared<Texture>(2, 2);
    // New pixels are all zero, so only each fourth byte, the alpha, needs filling to make the
    // black opaque.
    for (size_t i = 3; i < x->pixels_.size(); i += 4) x->pixels_[i] = 255;
    x->mipmaps = false;
    return x;
  }();
  return t;
}

bool Texture::LoadImage(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  std::string why;
  // Decoding goes into locals, so a failure leaves the texture's size, pixels and version as they
  // were.
  if (!Decode(data, size, w, h, px, why)) return false;
  width_ = w;
  height_ = h;
  pixels_ = std::move(px);
  Apply();
  return true;
}

void Texture::Reinitialize(int width, int height) {
  // Negative sides become 0, which gives an empty pixel buffer.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  Apply();
}

vec4 Texture::GetPixel(int x, int y) const {
  // An empty texture must return here, since the clamps below would get an upper bound of -1.
  // Otherwise coordinates outside the image read the nearest edge pixel.
  if (width_ == 0 || height_ == 0) return vec4(0);
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

void Texture::SetPixel(int x, int y, vec4 c) {
  // Unlike GetPixel, a write outside the image is dropped rather than moved to the edge. The
  // version is left alone so that many writes can share one Apply.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture::SetPixels32(const uint8_t* rgba) {
  // The amount copied comes from this texture's size, so rgba must hold at least width * height *
  // 4 bytes.
  std::memcpy(pixels_.data(), rgba, pixels_.size());
  Apply();
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  // Bottom row first in memory, PNG wants the top row first.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> flipped(pixels_.size());
  for (int y = 0; y < height_; ++y)
    std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * row], &pixels_[y * row], row);
  stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, flipped.data(), static_cast<int>(row));
  return out;
}

bool Texture::SavePNG(const std::string& path) const {
  // Encoding comes before opening the file, so an empty texture returns false without truncating a
  // file already at that path.
  std::vector<uint8_t> bytes = EncodeToPNG();
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The base is built at 0 x 0 so that no CPU pixels are allocated; the real size is set afterwards,
// at least 1 on each side.
RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(0, 0), depthBits_(depthBits) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  mipmaps = false;
  wrapMode = TextureWrapMode::Clamp;
  filterMode = FilterMode::Bilinear;
}

// The base destructor can no longer reach this override, so it is called here while the members of
// RenderTexture still exist.
RenderTexture::~RenderTexture() { RenderTexture::ForgetGpuObjects(); }

}  // namespace eng
