// GPU side of Texture and RenderTexture.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/gl/gl_state.h"
#include "platform/render/texture.h"

namespace eng {
namespace gl {
namespace {
// One flag for the whole process. It starts false, so the code below makes no GL calls until
// SetContextReady(true).
bool g_ready = false;
}
bool ContextReady() { return g_ready; }
void SetContextReady(bool ready) { g_ready = ready; }
}  // namespace gl

namespace {

// Works on whatever is bound to GL_TEXTURE_2D, so callers bind first. A mipmap min filter on a
// texture with only level 0 makes it incomplete, and it samples as black; hence hasMips must match
// what was really built.
void ApplySampler(const Texture& t, bool hasMips) {
  GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (hasMips)
    min = t.filterMode == FilterMode::Point       ? GL_NEAREST_MIPMAP_NEAREST
          : t.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                  : GL_LINEAR_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

}  // namespace

// Brings the GL copy up to date on demand. New pixels (a changed version_) need a full upload,
// while a changed mipmap limit only moves the base level: going from limit 0 to 1 re-sends no
// pixels.
unsigned Texture::nativeHandle() {
  if (!gl::ContextReady() || width_ <= 0 || height_ <= 0) return 0;
  const bool needUpload = glName_ == 0 || uploadedVersion_ != version_;
  const int limit = mipmaps ? std::max(0, TextureSettings::globalMipmapLimit) : 0;
  if (!needUpload && uploadedMipLimit_ == limit) return glName_;
  if (glName_ == 0) glGenTextures(1, &glName_);
  glBindTexture(GL_TEXTURE_2D, glName_);
  if (needUpload) {
    // Unpack alignment is context state. If it were left at 8, a 3 pixel wide image with 12-byte
    // rows would be read as if each row took 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampler(*this, mipmaps);
    uploadedVersion_ = version_;
  }
  if (mipmaps) {
    // Dropping the largest levels is how low texture quality saves bandwidth;
    // a 4x4 texture keeps at least its last level.
    int maxLevel = static_cast<int>(std::floor(std::log2(std::max(width_, height_))));
    // For 4x4, maxLevel is 2, so a limit of 5 is clamped to level 2, the 1x1 image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(limit, maxLevel));
  }
  uploadedMipLimit_ = limit;
  return glName_;
}

// Without a context the name can't be deleted, only dropped. The limit of -1 matches no real
// limit, since nativeHandle clamps those to 0 or more.
void Texture::ForgetGpuObjects() {
  if (glName_ && gl::ContextReady()) glDeleteTextures(1, &glName_);
  glName_ = 0;
  uploadedVersion_ = 0;
  uploadedMipLimit_ = -1;
}

// Headless, this only records created_ and succeeds. Because glName_ is still 0, a later call with
// a context gets past the first test and builds the GL objects.
bool RenderTexture::Create() {
  if (created_ && glName_) return true;
  created_ = true;
  if (!gl::ContextReady()) return true;
  glGenTextures(1, &glName_);
  glBindTexture(GL_TEXTURE_2D, glName_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampler(*this, false);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName_, 0);
  if (depthBits_ > 0) {
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    // A request of 24 or more gets a 24-bit buffer; anything from 1 to 23 gets 16 bits.
    glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width_,
                          height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  }
  // The check reads the framebuffer that is bound, so it must come before the unbind.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("render texture " + std::to_string(width_) + "x" + std::to_string(height_) +
               " could not be created (framebuffer incomplete)");
    return false;
  }
  uploadedVersion_ = version_;
  uploadedMipLimit_ = 0;
  return true;
}

void RenderTexture::Release() {
  ForgetGpuObjects();
  created_ = false;
}

unsigned RenderTexture::nativeHandle() {
  if (!gl::ContextReady()) return 0;
  if (!glName_) Create();
  return glName_;
}

unsigned RenderTexture::framebufferHandle() {
  if (!gl::ContextReady()) return 0;
  if (!fbo_) Create();
  return fbo_;
}

// Leaves created_ set, unlike Release, so the next handle request can rebuild the objects.
void RenderTexture::ForgetGpuObjects() {
  if (gl::ContextReady()) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (glName_) glDeleteTextures(1, &glName_);
  }
  fbo_ = depthRb_ = 0;
  glName_ = 0;
}

bool RenderTexture::ReadBack() {
  unsigned fbo = framebufferHandle();
  if (!fbo) return false;
  // Four bytes per pixel: 640x480 needs 1,228,800. The cast comes first so that the product is
  // computed in size_t, not int.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

}  // namespace eng
