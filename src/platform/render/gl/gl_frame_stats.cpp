// The renderer's own figures for a frame (RenderStats): phase timers for
// TRACTOR_FRAME_STATS=phases, which finish the GPU at every mark so each
// step is timed on its own.

#include "platform/core/clock.h"
#include "platform/render/gl/gl_renderer.h"

namespace eng::gl {

void GlRenderSystem::MarkPhase(double RenderStats::Phases::*slot) {
  if (!profilePhases) return;
  glFinish();
  double t = Clock::NowMs(), c = Clock::ProcessCpuMs();
  stats_.phaseMs.*slot += t - phaseMark_;
  stats_.phaseCpuMs.*slot += c - phaseCpuMark_;
  phaseMark_ = t;
  phaseCpuMark_ = c;
}

void GlRenderSystem::StartPhases() {
  if (!profilePhases) return;
  phaseMark_ = Clock::NowMs();
  phaseCpuMark_ = Clock::ProcessCpuMs();
}

}  // namespace eng::gl
