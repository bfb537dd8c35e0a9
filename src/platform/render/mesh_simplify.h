#pragma once
// Coarser versions of a mesh for when it covers few pixels (and for the
// shadow map): the same vertices with fewer triangles. Edges are collapsed
// one at a time, a vertex moved onto a neighbour, cheapest first by the
// distance it moves the surface from the original faces around it (a
// quadric error measure), so each level has a bounded geometric error and
// keeps every vertex attribute as it was.
//
// The bound is the square root of the summed squared distances to every
// original face a vertex gathered, so it overstates the real error: by about
// two on spheres, tyres and hills.
//
// Never moved: vertices on an open edge, vertices sharing their position
// with another vertex (seams of normals, UVs or paint layers) and vertices
// used by two sub-meshes; so silhouettes of open shapes, hard edges and
// material borders stay exact. A collapse that would fold a triangle over
// or pinch the surface is skipped.
//
//   auto levels = eng::SimplifyLevels(*mesh, {0.003f, 0.01f});  // error limits in mesh units
//   // levels[i].indices index mesh->vertices; levels[i].subMeshes as Mesh::subMeshes

#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace eng {

struct MeshLevel {
  float error = 0;                 // upper bound on how far the surface moved, mesh units
  std::vector<uint32_t> indices;   // triangles, into the mesh's own vertices
  std::vector<SubMesh> subMeshes;  // one per sub-mesh of the mesh, in order
};

struct SimplifyInput {
  std::vector<vec3> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;  // empty: one sub-mesh of every index
  // With normals, the shading is kept too: a vertex only moves onto a
  // neighbour whose normal is within 15 degrees of its own, and no corner's
  // normal may end up more than 30 degrees off its triangle when it was not
  // before (else a flat side joined to a rounded edge would shade like a
  // curve). Without (shadow-map levels) only the shape counts.
  std::vector<vec3> normals;
};

// One level per error limit (ascending) that removes at least a quarter of
// the previous level's triangles; the levels stop early when none would.
std::vector<MeshLevel> SimplifyLevels(const SimplifyInput& input, const std::vector<float>& errors);
inline std::vector<MeshLevel> SimplifyLevels(const Mesh& mesh, const std::vector<float>& errors) {
  return SimplifyLevels(SimplifyInput{mesh.vertices, mesh.indices, mesh.subMeshes, mesh.normals}, errors);
}

}  // namespace eng
