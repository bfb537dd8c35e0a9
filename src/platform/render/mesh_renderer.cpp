/*
 * Lists enabled renderers in a registry and swaps shared materials for private copies on demand.
 * The flags in instanced_ run parallel to materials_, and the setters clear them for the slots
 * they fill, so the next material() call copies the new asset. Bounds are computed afresh from the
 * mesh and transform on each call.
 */
#include "platform/render/mesh_renderer.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/render_registry.h"

namespace eng {

using Registry = RenderRegistry<MeshRenderer>;
void MeshRenderer::OnEnable() { Registry::Add(this); }
void MeshRenderer::OnDisable() { Registry::Remove(this); }
MeshRenderer::~MeshRenderer() { Registry::Remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry::list(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.push_back(false);
  } else {
    // Later slots keep their materials and any private copies.
    materials_[0] = std::move(m);
    instanced_[0] = false;
  }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  instanced_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::material() {
  if (materials_.empty()) return nullptr;
  // A null slot stays unflagged, as there is nothing to copy.
  if (!instanced_[0] && materials_[0]) {
    materials_[0] = std::make_shared<Material>(*materials_[0]);
    instanced_[0] = true;
  }
  return materials_[0];
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!instanced_[i] && materials_[i]) {
      materials_[i] = std::make_shared<Material>(*materials_[i]);
      instanced_[i] = true;
    }
  return materials_;
}

Bounds MeshRenderer::bounds() const {
  Bounds b;
  if (!mesh_) {
    // Without a mesh the box has zero size.
    b.center = transform()->position();
    return b;
  }
  const mat4& m = transform()->localToWorldMatrix();
  b.center = vec3(m * vec4(mesh_->bounds.center, 1));
  // Extents of a transformed box: the absolute matrix applied to the half size.
  vec3 e = mesh_->bounds.extents;
  // Absolute values stop opposite signs cancelling: half size (1, 1, 1) turned 45 degrees about Y
  // gives x = 0.707 + 0 + 0.707 = 1.414. Translation (m[3]) affects only the centre.
  for (int i = 0; i < 3; ++i)
    b.extents[i] = std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
  return b;
}

}  // namespace eng
