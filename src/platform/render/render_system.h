#pragma once
// The renderer as an engine system: every frame it draws the enabled
// cameras in depth order (shadow map for the sun, opaque renderers batched
// by material and mesh, sky, transparent objects back to front, lines,
// particles, world-space text, lens flares, post effects), then the UI
// overlay (ui_batch.h). The GL renderer shows each frame's 3D image one
// frame late: the cameras draw after the buffer swap, so a software
// rasteriser's threads fill the image while the main thread runs the next
// frame's game code; the UI is drawn over it at once. Game code reaches it
// for statistics and settings:
//
//   auto* r = eng::Runtime::Current().GetSystem<eng::RenderSystem>();
//   int calls = r->stats().drawCalls;
//
// NullRenderSystem (headless, tests) keeps the same scene-side behaviour
// (components, materials, post-effect callbacks) and draws nothing.

#include <memory>

#include "platform/core/runtime.h"

namespace eng {

class Camera;
class RenderTexture;
class Material;

struct RenderStats {
  int drawCalls = 0;  // GL draw calls in the last frame, shadow pass included
  int shadowDrawCalls = 0;
  int batches = 0;         // opaque instanced batches
  int renderersDrawn = 0;  // after culling, all cameras
  int renderersCulled = 0;
  long triangles = 0;        // cameras' draws
  long shadowTriangles = 0;  // the sun's shadow map
  double cpuPrepareMs = 0;   // engine CPU time: culling, sorting, batching, instance data (no GL calls)
  double cpuSubmitMs = 0;    // wall time of the whole render phase on the main thread, GL driver calls included
  double mainCpuMs = 0;      // the main thread's CPU time in it (without the time it waited for the rasteriser)
  double gpuWaitMs = 0;      // time spent waiting for the GPU to finish (only when measureGpu)
  // Only when profilePhases: each step of the frame finished on its own (a
  // glFinish after every step), so the figures show where a software
  // rasteriser spends the frame: wall time, and CPU time of the whole
  // process (every rasteriser thread), which a busy machine disturbs less.
  struct Phases {
    double shadow = 0, clear = 0, opaque = 0, sky = 0, transparent = 0, effects = 0, post = 0, overlay = 0;
  };
  Phases phaseMs, phaseCpuMs;
};

class RenderSystem : public EngineSystem {
 public:
  virtual bool isNull() const = 0;
  const RenderStats& stats() const { return stats_; }
  // Waits for the GPU at the end of each frame to measure its time (benchmarks only).
  bool measureGpu = false;
  // Finishes the GPU after every step of the frame and times it (benchmarks
  // only: it removes all overlap between the CPU and the rasteriser).
  bool profilePhases = false;
  // Draws the 3D image in the frame that shows it, before the UI, instead of
  // after the buffer swap for the next frame (see GlRenderSystem::Render).
  // The GL renderer starts with TRACTOR_SAME_FRAME=1 from the environment.
  bool sameFrame = false;

  // Called by the window host right after the buffer swap: the GL renderer
  // draws the frame's cameras here, for the frame after to show.
  virtual void AfterPresent() {}
  // Renders one camera now (Camera::Render()).
  virtual void RenderCamera(Camera& camera) = 0;
  // Graphics::Blit.
  virtual void Blit(RenderTexture* source, RenderTexture* destination, Material* material) = 0;

  static RenderSystem* Current();  // of the current runtime, or null

  // Drops the images the screen cameras draw into; the next frame makes them
  // again at the resolution scale then in effect. The resolution setting
  // calls it so the old image is freed before the new one is made.
  void ReleaseScreenImages() {
    ++screenImageReleases_;
    DropScreenImages();
  }
  int screenImageReleases() const { return screenImageReleases_; }

 protected:
  virtual void DropScreenImages() {}
  RenderStats stats_;

 private:
  int screenImageReleases_ = 0;
};

class NullRenderSystem final : public RenderSystem {
 public:
  bool isNull() const override { return true; }
  void Render() override;
  void EndFrame() override;
  void RenderCamera(Camera&) override {}
  void Blit(RenderTexture*, RenderTexture*, Material*) override {}
};

// Adds the GL renderer to the runtime; needs a current GL 3.3 context (the
// window host makes one).
RenderSystem* AddGlRenderSystem(Runtime& runtime);

}  // namespace eng
