#pragma once
// Triangle meshes: positions, normals, UVs, optional vertex colours, indices
// split into sub-meshes (one material each). Meshes are shared by pointer
// between renderers; change the arrays, then call MarkChanged() so the GPU
// copy is refreshed on the next draw. Procedural shapes are in mesh_factory.h.
//
//   auto m = std::make_shared<eng::Mesh>();
//   m->vertices = {...}; m->uv = {...}; m->indices = {...};
//   m->RecalculateNormals(); m->RecalculateBounds(); m->MarkChanged();
//
// Vertex colour alpha doubles as the layer mask of the two-layer lit shader
// (alpha 1 = first paint layer `_Color`, alpha 0 = second layer `_Color2`),
// which is how a rim's centre takes the paint while its lip stays chrome.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct Bounds {
  vec3 center{0};
  vec3 extents{0};  // half size
  vec3 min() const { return center - extents; }
  vec3 max() const { return center + extents; }
  void Encapsulate(vec3 p);
};

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<vec3> vertices;
  std::vector<vec3> normals;      // one per vertex (RecalculateNormals fills them)
  std::vector<vec2> uv;           // one per vertex or empty (zeros)
  std::vector<vec4> colors;       // one per vertex or empty (white)
  std::vector<uint32_t> indices;  // triangles, clockwise seen from the front (left-handed, like the engine)
  // Empty means one sub-mesh covering every index.
  std::vector<SubMesh> subMeshes;
  Bounds bounds;

  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh subMesh(int i) const;
  size_t triangleCount() const { return indices.size() / 3; }

  // Smooth normals from the triangles (area-weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  // Appends another mesh's geometry (its sub-meshes merged into one new sub-mesh when asNewSubMesh).
  void Append(const Mesh& other, const mat4& transform = mat4(1.f), bool asNewSubMesh = false);
  void MarkChanged() { ++version_; }
  // Whether any vertex colour differs from opaque white (remembered per version).
  bool HasVertexColors() const;
  uint64_t version() const { return version_; }

  // GPU side (GL backend only): the vertex array, uploaded when needed; 0 without a context.
  unsigned gpuVertexArray();
  void ForgetGpuObjects();

  // Large sub-meshes (a terrain) are uploaded as spatial clusters of
  // triangles, each a run of the uploaded index buffer with its own bounds,
  // so the renderer can skip the parts outside a view; the triangles are
  // only reordered within their sub-mesh. Empty (draw the sub-mesh whole)
  // for small sub-meshes and before the first upload.
  struct Cluster {
    uint32_t firstIndex = 0, indexCount = 0;
    Bounds bounds;  // mesh space
  };
  static constexpr uint32_t kClusterMinTriangles = 4096, kClusterTriangles = 1024;
  const std::vector<Cluster>& clusters(int subMesh) const;

  // Meshes of many triangles also get coarser levels of detail, made on a
  // worker thread after the first upload (mesh_simplify.h) and appended to
  // the uploaded index buffer: each level's error bound (mesh units) and
  // its sub-meshes' index ranges there. The renderer picks the coarsest
  // level whose error stays under a pixel (or a shadow-map texel). Empty
  // until they are ready.
  struct Lod {
    float error = 0;
    std::vector<SubMesh> subMeshes;
    uint32_t firstIndex = 0, indexCount = 0;  // all of the level's sub-meshes
  };
  static constexpr uint32_t kLodMinTriangles = 200;
  // Levels for cameras keep the shading; levels for the shadow map only the shape.
  const std::vector<Lod>& lods(bool shadow = false) const { return shadow ? shadowLods_ : lods_; }
  // The coarsest level (1-based; 0 = the mesh itself) whose error is at most `error`.
  int LodFor(float error, bool shadow = false) const;

 private:
  uint64_t version_ = 1;
  uint64_t uploadedVersion_ = 0;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<std::vector<Cluster>> clusters_;  // per sub-mesh
  std::vector<Lod> lods_, shadowLods_;
  std::vector<uint32_t> uploadedIndices_;  // what the index buffer holds before the levels
  std::shared_ptr<struct MeshLodJob> lodJob_;
  mutable uint64_t colorsCheckedVersion_ = 0;
  mutable bool hasColors_ = false;
};

// Reorders the triangles of `indices` (a run of whole triangles) into
// spatial clusters of at most `maxTriangles` by splitting at the median
// along the longest axis, and returns the clusters (firstIndex relative to
// the start of `indices` plus `base`). Exposed for tests.
std::vector<Mesh::Cluster> BuildClusters(const std::vector<vec3>& vertices, uint32_t* indices, size_t indexCount,
                                         uint32_t base, uint32_t maxTriangles);

}  // namespace eng
