/*
 * Finds the current runtime's renderer and forwards blits to it, and gives the null renderer a
 * frame that clears the statistics and runs the post-effect callbacks without drawing.
 */
#include "platform/render/render_system.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/post_effect.h"
#include "platform/render/ui_batch.h"

namespace eng {

RenderSystem* RenderSystem::Current() {
  // Checked before Current() is used, so Graphics::Blit does nothing when there is no runtime.
  if (!Runtime::HasCurrent()) return nullptr;
  return Runtime::Current().GetSystem<RenderSystem>();
}

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material) {
  if (RenderSystem* r = RenderSystem::Current()) r->Blit(source, destination, material);
}

void NullRenderSystem::Render() {
  stats_ = RenderStats{};
  // Effects still see their callback, so their material set-up runs in tests.
  for (Camera* cam : Camera::allCameras())
    for (PostEffect* fx : cam->gameObject()->GetComponents<PostEffect>())
      if (fx->isActiveAndEnabled()) fx->OnRenderImage(nullptr, nullptr);
}

void NullRenderSystem::EndFrame() { UIBatch::FinishFrame(0); }

}  // namespace eng
