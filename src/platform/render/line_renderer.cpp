/*
 * Registers enabled lines for all() and guards access to their points by index: writes out of
 * range are ignored and reads give the origin.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/render_registry.h"

namespace eng {

using Registry = RenderRegistry<LineRenderer>;
void LineRenderer::OnEnable() { Registry::Add(this); }
void LineRenderer::OnDisable() { Registry::Remove(this); }
LineRenderer::~LineRenderer() { Registry::Remove(this); }
const std::vector<LineRenderer*>& LineRenderer::all() { return Registry::list(); }

// Growing adds points at the origin and keeps the existing ones; a negative count empties the
// line.
void LineRenderer::SetPositionCount(int n) { points_.resize(n > 0 ? static_cast<size_t>(n) : 0, vec3(0)); }
void LineRenderer::SetPosition(int i, vec3 p) {
  if (i >= 0 && i < positionCount()) points_[i] = p;
}
vec3 LineRenderer::GetPosition(int i) const { return i >= 0 && i < positionCount() ? points_[i] : vec3(0); }

}  // namespace eng
