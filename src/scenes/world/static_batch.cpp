/*
 * Bakes many placed shapes into a few meshes, one for each material and square of the x/z plane in
 * use. Add picks the square from the placement's origin and lets AppendShape write the transformed
 * vertices into that square's mesh. Finish gives the meshes to renderers and then empties the map,
 * so the counts have to be read before it.
 */
#include "scenes/world/static_batch.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {

void AppendShape(eng::Mesh& dst, const eng::Mesh& shape, const eng::mat4& placement, eng::vec4 color) {
  // Shape indices start at 0, so they are shifted past the vertices already there: after 24
  // vertices, index 2 becomes 26.
  const uint32_t base = static_cast<uint32_t>(dst.vertices.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling; it needs a placement
  // that flattens no axis to zero.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  const bool shapeColors = shape.colors.size() == shape.vertices.size();
  for (size_t i = 0; i < shape.vertices.size(); ++i) {
    dst.vertices.push_back(eng::vec3(placement * eng::vec4(shape.vertices[i], 1.f)));
    dst.normals.push_back(i < shape.normals.size() ? glm::normalize(normalMatrix * shape.normals[i])
                                                   : eng::vec3(0, 1, 0));
    dst.uv.push_back(i < shape.uv.size() ? shape.uv[i] : eng::vec2(0.f));
    dst.colors.push_back(shapeColors ? color * shape.colors[i] : color);
  }
  // A mirroring placement turns the triangles inside out; keep them facing out.
  const bool flip = glm::determinant(glm::mat3(placement)) < 0;
  for (size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
    dst.indices.push_back(base + shape.indices[i]);
    dst.indices.push_back(base + shape.indices[flip ? i + 2 : i + 1]);
    dst.indices.push_back(base + shape.indices[flip ? i + 1 : i + 2]);
  }
}

void StaticBatch::Add(int material, const eng::Mesh& shape, const eng::mat4& placement, eng::vec4 color) {
  const eng::vec3 origin(placement[3]);
  // Rounding down keeps squares equal across zero: with a chunk of 160, x = -10 gives -1 and x =
  // 10 gives 0, where a plain cast would merge both.
  const auto key = std::make_tuple(material, static_cast<int>(std::floor(origin.x / chunk_)),
                                   static_cast<int>(std::floor(origin.z / chunk_)));
  auto& mesh = meshes_[key];
  if (!mesh) mesh = std::make_shared<eng::Mesh>();
  AppendShape(*mesh, shape, placement, color);
}

void StaticBatch::Finish(eng::Transform* parent, const std::vector<std::shared_ptr<eng::Material>>& materials,
                         const std::string& name, bool castShadows) {
  for (auto& [key, mesh] : meshes_) {
    const auto [material, cx, cz] = key;
    // Shapes with a material index outside the list get no renderer and are dropped by the clear
    // below.
    if (material < 0 || material >= static_cast<int>(materials.size())) continue;
    mesh->name = name;
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    auto* go =
        eng::GameObject::Create(name + " " + std::to_string(cx) + "," + std::to_string(cz), parent ? parent : nullptr);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(materials[material]);
    r->castShadows = castShadows;
  }
  meshes_.clear();
}

size_t StaticBatch::triangleCount() const {
  size_t n = 0;
  for (const auto& [key, mesh] : meshes_) n += mesh->triangleCount();
  return n;
}

}  // namespace game
