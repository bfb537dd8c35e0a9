#pragma once
// Draws a shared Mesh with one material per sub-mesh.
//
//   auto* r = obj->AddComponent<eng::MeshRenderer>();
//   r->SetMesh(eng::Meshes::Box({1, 1, 1}));
//   r->SetSharedMaterial(paint);          // shared: paint->SetColor repaints every user
//   r->material()->SetColor({0, 1, 0, 1});  // this renderer only: a private copy from now on
//
// sharedMaterial(s) are the assets as given; material()/materials() replace
// them on this renderer with copies made on first call (later calls return
// the same copies), so changes to the shared asset no longer reach it.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace eng {

class MeshRenderer final : public Component {
 public:
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);

  // This renderer's own copy of its first material (made on first call).
  std::shared_ptr<Material> material();
  std::vector<std::shared_ptr<Material>> materials();
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

  bool castShadows = true;
  bool receiveShadows = true;

  // World-space bounds of the mesh (an axis-aligned box around the transformed box).
  Bounds bounds() const;

  static const std::vector<MeshRenderer*>& all();  // enabled renderers
  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;  // slot already holds this renderer's copy
};

}  // namespace eng
