/*
 * Groups distance-limited renderers by square ground cell, so that one distance test switches a
 * whole cell. LateUpdate hands the main camera's position to Refresh, which tests the cells and
 * then each shadow receiver. Renderers should join a cell before Refresh hides it, because
 * SetEnabled runs only when the cell's state changes.
 */
#include "scenes/world/world_detail.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace game {

void WorldDetail::AddDistanceLimited(eng::MeshRenderer* renderer, float maxDistance) {
  if (!renderer) return;
  const eng::vec3 p = renderer->transform()->position();
  const int cx = static_cast<int>(std::floor(p.x / kCell)), cz = static_cast<int>(std::floor(p.z / kCell));
  // Limits are cut to whole metres, so 150.2 and 150.8 share a cell and the first one's limit
  // holds for both.
  const auto key = std::make_tuple(cx, cz, static_cast<int>(maxDistance));
  auto it = index_.find(key);
  if (it != index_.end()) {
    cells_[it->second].renderers.push_back(renderer);
    return;
  }
  index_[key] = cells_.size();
  cells_.push_back({eng::vec3((cx + 0.5f) * kCell, p.y, (cz + 0.5f) * kCell), maxDistance, true, {renderer}});
}

void WorldDetail::AddShadowReceiver(eng::MeshRenderer* renderer) {
  if (renderer) receivers_.push_back(renderer);
}

void WorldDetail::LateUpdate() {
  if (++frame_ % framesBetweenChecks != 0) return;
  if (eng::Camera* cam = eng::Camera::main()) Refresh(cam->transform()->position());
}

void WorldDetail::Refresh(eng::vec3 camera) {
  // Half a cell's diagonal: a cell is shown while any of it may be in reach.
  const float slack = kCell * 0.7072f;
  hidden_ = 0;
  for (Cell& c : cells_) {
    // Height is ignored; a 150 m limit hides a cell once its centre is about 195.3 m away.
    const float d = glm::distance(eng::vec2(c.centre.x, c.centre.z), eng::vec2(camera.x, camera.z)) - slack;
    const bool show = d < c.maxDistance;
    if (show != c.shown) {
      c.shown = show;
      for (auto& r : c.renderers)
        if (r) r->SetEnabled(show);
    }
    if (!show) hidden_ += static_cast<int>(c.renderers.size());
  }
  const float reach = eng::QualitySettings::shadowDistance + 10.f;
  for (auto& r : receivers_) {
    if (!r) continue;
    const eng::Bounds b = r->bounds();
    // Measures to the box's surface: an axis on which the camera lies within the extents adds
    // zero.
    const eng::vec3 outside = glm::max(glm::abs(camera - b.center) - b.extents, eng::vec3(0.f));
    r->receiveShadows = glm::length(outside) < reach;
  }
}

}  // namespace game
