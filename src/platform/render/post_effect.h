#pragma once
// A full-screen step after a camera has drawn its image: put a PostEffect
// component on the camera's object and implement OnRenderImage, typically
// setting material properties and calling Graphics::Blit(source, destination,
// material). Several effects on one camera run in component order.
// destination is null when the result goes straight to the camera's target
// (its render texture or the screen).
//
//   class Sepia : public eng::PostEffect {
//     void OnRenderImage(eng::RenderTexture* src, eng::RenderTexture* dst) override {
//       mat->SetFloat("_Amount", 0.5f); eng::Graphics::Blit(src, dst, mat.get());
//     }
//   };
//
// The null renderer still calls OnRenderImage (with null images) so effect
// logic runs in tests; Blit does nothing there.

#include <memory>

#include "platform/core/component.h"
#include "platform/render/texture.h"

namespace eng {

class Material;

class PostEffect : public Component {
 public:
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

class Graphics {
 public:
  // Draws `source` into `destination` (null: the current camera's target)
  // through `material` (null: a plain copy); the material sees the source
  // as "_MainTex".
  static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr);
};

}  // namespace eng
