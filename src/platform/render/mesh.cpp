/*
 * Builds and maintains triangle mesh data: normals, bounds, merging, detail level choice and
 * clusters. Append joins another mesh through a transform, then refreshes the bounds and marks the
 * mesh changed. BuildClusters reorders an index range in place, using the recursive Split, so that
 * each cluster is one contiguous run with its own box.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <limits>

namespace eng {
using glm::mat3;

// Extents are half sizes: a box spanning -1 to 1 on x that takes in x = 3 gets centre 1 and extent
// 2.
void Bounds::Encapsulate(vec3 p) {
  vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

// A mesh without submeshes acts as a single one covering every index, whatever i is.
SubMesh Mesh::subMesh(int i) const {
  if (subMeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
  if (i < 0 || i >= static_cast<int>(subMeshes.size())) return SubMesh{};
  return subMeshes[i];
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), vec3(0));
  // Leftover indices are ignored: 8 indices make two triangles. Triangles that point past the
  // vertices are skipped.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Clockwise front faces in a left-handed frame: this cross product points out of the front.
    vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);  // length = 2 * area
    // Adding the unnormalised cross product weights each triangle by its area, so slivers hardly
    // tilt a shared normal.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (vec3& n : normals) {
    float l = glm::length(n);
    // Vertices with no triangle, or whose normals cancel out, point up instead of dividing by
    // zero.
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
  // Normals need the inverse transpose to stay perpendicular under uneven scale: with scale (2, 1,
  // 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before normalising.
  const mat3 nm = glm::transpose(glm::inverse(mat3(m)));
  const bool mirrored = glm::determinant(mat3(m)) < 0;
  // Keep the per-vertex arrays aligned when only one side has them.
  if (!o.uv.empty() && uv.size() < base) uv.resize(base, vec2(0));
  if (!o.colors.empty() && colors.size() < base) colors.resize(base, vec4(1));
  for (size_t i = 0; i < o.vertices.size(); ++i) {
    vertices.push_back(vec3(m * vec4(o.vertices[i], 1)));
    normals.push_back(i < o.normals.size() ? glm::normalize(nm * o.normals[i]) : vec3(0, 1, 0));
    if (!uv.empty() || !o.uv.empty()) uv.push_back(i < o.uv.size() ? o.uv[i] : vec2(0));
    // White is the filler because HasVertexColors counts it as no colour.
    if (!colors.empty() || !o.colors.empty()) colors.push_back(i < o.colors.size() ? o.colors[i] : vec4(1));
  }
  for (size_t t = 0; t + 2 < o.indices.size(); t += 3) {
    // A mirroring transform turns the winding around; swap to keep front faces front.
    indices.push_back(base + o.indices[t]);
    indices.push_back(base + o.indices[t + (mirrored ? 2 : 1)]);
    indices.push_back(base + o.indices[t + (mirrored ? 1 : 2)]);
  }
  if (asNewSubMesh) {
    // Indices that had no submesh become the first one. Appending 12 indices to a plain mesh of 36
    // gives {0, 36} and {36, 12}.
    if (subMeshes.empty() && firstIndex > 0) subMeshes.push_back(SubMesh{0, firstIndex});
    subMeshes.push_back(SubMesh{firstIndex, static_cast<uint32_t>(indices.size()) - firstIndex});
  } else if (!subMeshes.empty()) {
    subMeshes.back().indexCount += static_cast<uint32_t>(indices.size()) - firstIndex;
  }
  RecalculateBounds();
  MarkChanged();
}

// Scans the colours once per version_ and caches the answer, so edits to colors show up only after
// the version changes.
bool Mesh::HasVertexColors() const {
  if (colorsCheckedVersion_ != version_) {
    colorsCheckedVersion_ = version_;
    hasColors_ = std::any_of(colors.begin(), colors.end(), [](const vec4& c) { return c != vec4(1); });
  }
  return hasColors_;
}

// Returns 0 when no level fits, otherwise the level's index plus one. With errors 0.1, 0.5 and 2,
// an allowed error of 0.6 gives 2.
int Mesh::LodFor(float error, bool shadow) const {
  const std::vector<Lod>& levels = lods(shadow);
  int best = 0;
  for (int i = 0; i < static_cast<int>(levels.size()); ++i)
    if (levels[i].error <= error) best = i + 1;
  return best;
}

const std::vector<Mesh::Cluster>& Mesh::clusters(int subMesh) const {
  static const std::vector<Cluster> none;
  return subMesh >= 0 && subMesh < static_cast<int>(clusters_.size()) ? clusters_[subMesh] : none;
}

namespace {

using Tri = std::array<uint32_t, 4>;  // three corners and the triangle's place in the original order

// Halves the triangles along the widest axis of their centroids until each part fits: 100
// triangles with a maximum of 30 become 50 and 50, then four clusters of 25.
void Split(const std::vector<vec3>& v, Tri* tris, size_t count, uint32_t first, uint32_t maxTriangles,
           std::vector<Mesh::Cluster>& out) {
  auto centroid = [&](const Tri& t) { return v[t[0]] + v[t[1]] + v[t[2]]; };  // times 3; only compared
  if (count <= maxTriangles) {
    // The original order within a cluster keeps neighbouring triangles
    // together, so the vertex cache still shares their corners.
    std::sort(tris, tris + count, [](const Tri& a, const Tri& b) { return a[3] < b[3]; });
    Mesh::Cluster c;
    c.firstIndex = first;
    c.indexCount = static_cast<uint32_t>(count * 3);
    vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < count; ++i)
      for (int k = 0; k < 3; ++k) {
        lo = glm::min(lo, v[tris[i][k]]);
        hi = glm::max(hi, v[tris[i][k]]);
      }
    c.bounds.center = (lo + hi) * 0.5f;
    c.bounds.extents = (hi - lo) * 0.5f;
    out.push_back(c);
    return;
  }
  vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (size_t i = 0; i < count; ++i) {
    vec3 c = centroid(tris[i]);
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  vec3 size = hi - lo;
  int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
  size_t half = count / 2;
  // Only which side of the median a triangle falls on matters, so a full sort is not needed.
  std::nth_element(tris, tris + half, tris + count,
                   [&](const Tri& a, const Tri& b) { return centroid(a)[axis] < centroid(b)[axis]; });
  Split(v, tris, half, first, maxTriangles, out);
  // first counts indices, not triangles: splitting 5 triangles at 0 puts 2 on the left, so the
  // right part starts at index 6.
  Split(v, tris + half, count - half, first + static_cast<uint32_t>(half * 3), maxTriangles, out);
}

}  // namespace

// Every index must be below vertices.size(). base is added to the clusters' firstIndex only, for a
// range that starts partway into a larger index list; the vertex indices keep their values.
std::vector<Mesh::Cluster> BuildClusters(const std::vector<vec3>& vertices, uint32_t* indices, size_t indexCount,
                                         uint32_t base, uint32_t maxTriangles) {
  std::vector<Mesh::Cluster> out;
  const size_t count = indexCount / 3;
  if (count == 0) return out;
  std::vector<Tri> tris(count);
  for (size_t i = 0; i < count; ++i)
    tris[i] = {indices[i * 3], indices[i * 3 + 1], indices[i * 3 + 2], static_cast<uint32_t>(i)};
  // A maximum of 0 would never end the recursion, as one triangle splits into 0 and 1 again and
  // again.
  Split(vertices, tris.data(), count, base, std::max(1u, maxTriangles), out);
  // Split has reordered tris to match the clusters' ranges, so the indices must be written back in
  // that order.
  for (size_t i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) indices[i * 3 + k] = tris[i][k];
  return out;
}

}  // namespace eng
