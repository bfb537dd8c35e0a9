#include "platform/render/mesh.h"

#include <algorithm>
#include <limits>

namespace eng {
using glm::mat3;

void Bounds::Encapsulate(vec3 p) {
  vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

SubMesh Mesh::subMesh(int i) const {
  if (subMeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
  if (i < 0 || i >= static_cast<int>(subMeshes.size())) return SubMesh{};
  return subMeshes[i];
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), vec3(0));
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Clockwise front faces in a left-handed frame: this cross product points out of the front.
    vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // length = 2 * area
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (vec3& n : normals) {
    float l = glm::length(n);
    n = l > 1e-12f ? n / l : vec3(0, 1, 0);
  }
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds{};
    return;
  }
  vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds.center = (lo + hi) * 0.5f;
  bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::Append(const Mesh& o, const mat4& m, bool asNewSubMesh) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
  const mat3 nm = glm::transpose(glm::inverse(mat3(m)));
  const bool mirrored = glm::determinant(mat3(m)) < 0;
  // Keep the per-vertex arrays aligned when only one side has them.
  if (!o.uv.empty() && uv.size() < base) uv.resize(base, vec2(0));
  if (!o.colors.empty() && colors.size() < base) colors.resize(base, vec4(1));
  for (size_t i = 0; i < o.vertices.size(); ++i) {
    vertices.push_back(vec3(m * vec4(o.vertices[i], 1)));
    normals.push_back(i < o.normals.size() ? glm::normalize(nm * o.normals[i]) : vec3(0, 1, 0));
    if (!uv.empty() || !o.uv.empty()) uv.push_back(i < o.uv.size() ? o.uv[i] : vec2(0));
    if (!colors.empty() || !o.colors.empty()) colors.push_back(i < o.colors.size() ? o.colors[i] : vec4(1));
  }
  for (size_t t = 0; t + 2 < o.indices.size(); t += 3) {
    // A mirroring transform turns the winding around; swap to keep front faces front.
    indices.push_back(base + o.indices[t]);
    indices.push_back(base + o.indices[t + (mirrored ? 2 : 1)]);
    indices.push_back(base + o.indices[t + (mirrored ? 1 : 2)]);
  }
  if (asNewSubMesh) {
    if (subMeshes.empty() && firstIndex > 0) subMeshes.push_back(SubMesh{0, firstIndex});
    subMeshes.push_back(SubMesh{firstIndex, static_cast<uint32_t>(indices.size()) - firstIndex});
  } else if (!subMeshes.empty()) {
    subMeshes.back().indexCount += static_cast<uint32_t>(indices.size()) - firstIndex;
  }
  RecalculateBounds();
  MarkChanged();
}

}  // namespace eng
