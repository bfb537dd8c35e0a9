#pragma once
// Images the renderer samples: RGBA8 pixels kept on the CPU side, uploaded to
// the GPU lazily the first time a draw needs them (and again after Apply()).
// Without a GL context (headless runs, tests) a Texture is plain pixel data and
// nativeHandle() returns 0, so game code never has to care which host it is on.
//
//   auto tex = eng::Texture::LoadPNG(eng::Paths::Join(dir, "wooferTex.png"));  // null + log line on failure
//   auto ramp = eng::Texture::Create(512, 1);      // transparent black
//   ramp->wrapMode = eng::TextureWrapMode::Clamp;
//   ramp->SetPixel(x, 0, {r, g, b, 1}); ramp->Apply();
//   tex->LoadImage(bytes.data(), bytes.size());    // replace contents from PNG/JPEG bytes in memory
//
// Pixel rows are stored bottom row first (row 0 is y = 0, the bottom), matching
// GL and the game's y-up screen convention; PNG files are flipped on load/save.
// Colour values in a Texture are display (sRGB) values unless `linear` is set;
// lit shaders convert them to linear light before shading.
//
// RenderTexture is an off-screen colour image with an optional depth buffer: a
// Camera draws into it when it is the camera's targetTexture, and because it
// is a Texture a UI raw image (or a material) can show it.
//
//   auto rt = std::make_shared<eng::RenderTexture>(1680, 756, 24);
//   rt->Create(); camera->targetTexture = rt; rawImage->texture = rt;
//   ...; camera->targetTexture = nullptr; rt->Release();

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
 public:
  // A width × height RGBA8 texture, all pixels transparent black.
  Texture(int width, int height);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, const uint8_t* rgba = nullptr);
  // Decodes a PNG (or JPEG, BMP, TGA) file; null and an error log line when it cannot.
  static std::shared_ptr<Texture> LoadPNG(const std::string& path);
  // Decodes image bytes held in memory; null and an error log line when they are not an image.
  static std::shared_ptr<Texture> FromMemory(const uint8_t* data, size_t size, const std::string& what = "image");
  // Shared 2×2 textures used when a material has no texture set.
  static const std::shared_ptr<Texture>& white();
  static const std::shared_ptr<Texture>& black();

  int width() const { return width_; }
  int height() const { return height_; }

  // Replaces size and contents from encoded image bytes; false (and unchanged) when they do not decode.
  bool LoadImage(const uint8_t* data, size_t size);
  // Resizes, clearing to transparent black.
  void Reinitialize(int width, int height);
  // Pixel access (x right, y up). Colours are 0..1 and clamped.
  vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, vec4 color);
  void SetPixels32(const uint8_t* rgba);  // width*height*4 bytes, bottom row first
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  // Marks the pixels changed so the next draw re-uploads them.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  // PNG bytes of the current pixels (top row first, as PNG wants).
  std::vector<uint8_t> EncodeToPNG() const;
  bool SavePNG(const std::string& path) const;

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  bool mipmaps = true;  // build mip levels on upload (honours QualitySettings::globalTextureMipmapLimit)
  bool linear = false;  // values are linear data (ramps, masks), not sRGB colours

  // The GL texture name, uploading now when needed; 0 without a GL context.
  virtual unsigned nativeHandle();
  // Engine use: forget GPU objects (the context went away).
  virtual void ForgetGpuObjects();

 protected:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  // GPU-side state (owned by the GL backend).
  unsigned glName_ = 0;
  uint64_t uploadedVersion_ = 0;
  int uploadedMipLimit_ = -1;
};

class RenderTexture : public Texture {
 public:
  // depthBits 0 (none), 16 or 24.
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture() override;

  // Allocates the GPU image (also done on first use); harmless without a context.
  bool Create();
  // Frees the GPU image; the object stays usable and is re-created on next use.
  void Release();
  // Contents become undefined (nothing to do on desktop GL; kept for the call sites).
  void DiscardContents() {}
  bool IsCreated() const { return created_; }
  int depth() const { return depthBits_; }

  unsigned nativeHandle() override;  // the colour image's GL texture name
  void ForgetGpuObjects() override;
  // Engine use: the framebuffer object, creating the GPU image when needed.
  unsigned framebufferHandle();
  // Reads the colour image back into pixels() (GL only); false without a context.
  bool ReadBack();

 private:
  int depthBits_ = 24;
  bool created_ = false;
  unsigned fbo_ = 0, depthRb_ = 0;
};

// Process-wide texture settings.
struct TextureSettings {
  // 0 = full size; n drops the n largest mip levels of mipmapped textures.
  static int globalMipmapLimit;
  // Anisotropic filtering stays off: software rasterisers pay heavily for it.
  static bool anisotropic;
};

}  // namespace eng
