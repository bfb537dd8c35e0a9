/*
 * Builds the planes of a view volume from a view-projection matrix, tests boxes and spheres
 * against them, and draws a mesh's index ranges without the clusters that fail. The tests are
 * conservative: a volume is rejected when it lies wholly outside one plane, so a box near a corner
 * of the view may pass with nothing showing. DrawGeometry only issues draw calls, so the mesh's
 * vertex array and the program must already be bound.
 */
#include "platform/render/gl/gl_culling.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

// A point is inside when -w <= x, y, z <= w in clip space, so each plane is the w row plus or
// minus another row. The planes are not normalised: a plane's value is a distance times the length
// of its normal.
Planes FrustumPlanes(const mat4& m) {
  Planes f;
  const mat4 t = glm::transpose(m);  // rows of m
  f.p[0] = t[3] + t[0];
  f.p[1] = t[3] - t[0];
  f.p[2] = t[3] + t[1];
  f.p[3] = t[3] - t[1];
  f.p[4] = t[3] + t[2];
  f.p[5] = t[3] - t[2];
  return f;
}
bool BoxVisible(const Planes& f, const Bounds& b) {
  for (const vec4& p : f.p) {
    vec3 n(p);
    float d = glm::dot(n, b.center) + p.w;
    float r = glm::dot(glm::abs(n), b.extents);
    if (d + r < 0) return false;
  }
  return true;
}
bool SweptVisible(const Planes& f, const Bounds& b, vec3 dir) {
  for (const vec4& p : f.p) {
    vec3 n(p);
    if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0 && glm::dot(n, dir) <= 0) return false;
  }
  return true;
}

bool SphereVisible(const Planes& f, vec3 c, float radius) {
  for (const vec4& p : f.p) {
    vec3 n(p);
    // The radius is scaled by the normal's length because the planes are not unit length.
    if (glm::dot(n, c) + p.w < -radius * glm::length(n)) return false;
  }
  return true;
}

float MaxScale(const mat4& m) {
  return std::sqrt(
      std::max({glm::dot(vec3(m[0]), vec3(m[0])), glm::dot(vec3(m[1]), vec3(m[1])), glm::dot(vec3(m[2]), vec3(m[2]))}));
}

std::pair<int, long> DrawGeometry(Mesh& mesh, int subMesh, int lod, GLsizei instances, const mat4& model,
                                  const Planes& planes, const Planes* sweptInto, vec3 sweep) {
  const bool shadow = sweptInto != nullptr;
  int calls = 0;
  long triangles = 0;
  auto draw = [&](uint32_t first, uint32_t count) {
    if (count == 0) return;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(uint32_t)), instances);
    ++calls;
    triangles += static_cast<long>(count / 3) * instances;
  };
  auto drawSubMesh = [&](int s) {
    const SubMesh sm = mesh.subMesh(s);
    const auto& clusters = mesh.clusters(s);
    if (clusters.empty() || instances != 1) {
      draw(sm.firstIndex, sm.indexCount);
      return;
    }
    uint32_t runFirst = 0, runCount = 0;
    for (const Mesh::Cluster& c : clusters) {
      Bounds b;
      b.center = vec3(model * vec4(c.bounds.center, 1));
      // Absolute matrix entries give the world box around the turned cluster: extents (2, 1, 1)
      // turned 90 degrees about z become (1, 2, 1).
      for (int i = 0; i < 3; ++i)
        b.extents[i] = std::abs(model[0][i]) * c.bounds.extents.x + std::abs(model[1][i]) * c.bounds.extents.y +
                       std::abs(model[2][i]) * c.bounds.extents.z;
      if (!BoxVisible(planes, b) || (sweptInto && !SweptVisible(*sweptInto, b, sweep))) continue;
      // Clusters that follow each other in the index buffer join one run: 0..299 and 300..599 draw
      // once as 600 indices, while a culled cluster between two visible ones splits the run.
      if (runCount && runFirst + runCount == c.firstIndex) {
        runCount += c.indexCount;
      } else {
        draw(runFirst, runCount);
        runFirst = c.firstIndex;
        runCount = c.indexCount;
      }
    }
    draw(runFirst, runCount);
  };
  if (lod > 0 && lod <= static_cast<int>(mesh.lods(shadow).size())) {
    // A coarser level: drawn whole, it is small on screen.
    const Mesh::Lod& l = mesh.lods(shadow)[lod - 1];
    if (subMesh < 0)
      draw(l.firstIndex, l.indexCount);
    else if (subMesh < static_cast<int>(l.subMeshes.size()))
      draw(l.subMeshes[subMesh].firstIndex, l.subMeshes[subMesh].indexCount);
  } else if (subMesh >= 0) {
    drawSubMesh(subMesh);
  } else {
    bool clustered = false;
    for (int s = 0; s < mesh.subMeshCount(); ++s) clustered |= !mesh.clusters(s).empty();
    if (!clustered || instances != 1)
      draw(0, static_cast<uint32_t>(mesh.indices.size()));
    else
      for (int s = 0; s < mesh.subMeshCount(); ++s) drawSubMesh(s);
  }
  return {calls, triangles};
}

}  // namespace eng::gl
