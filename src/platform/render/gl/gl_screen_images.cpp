// Freeing the screen cameras' images when the resolution scale changes.

#include "platform/render/gl/gl_renderer.h"

namespace eng::gl {

void GlRenderSystem::DropScreenImages() {
  // Called from game code, between frames: no image is being drawn into.
  // Without a finished image the next frame draws its cameras at once, at
  // the new size, rather than showing a stale picture.
  finished_ = nullptr;
  for (auto& rt : screenRt_) {
    if (rt) rt->Release();
    rt = nullptr;
  }
}

}  // namespace eng::gl
