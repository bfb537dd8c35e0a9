// GPU side of Mesh: one interleaved vertex buffer, one index buffer and a
// vertex array. The per-instance model matrix attributes (4..7) are enabled
// here and pointed at the frame's instance buffer by each draw.

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_state.h"
#include "platform/render/mesh.h"

namespace eng {

namespace {
struct GpuVertex {
  float p[3], n[3], uv[2], c[4];
};
}  // namespace

unsigned Mesh::gpuVertexArray() {
  if (!gl::ContextReady()) return 0;
  if (vao_ && uploadedVersion_ == version_) return vao_;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  std::vector<GpuVertex> data(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    GpuVertex& v = data[i];
    vec3 n = i < normals.size() ? normals[i] : vec3(0, 1, 0);
    vec2 t = i < uv.size() ? uv[i] : vec2(0);
    vec4 c = i < colors.size() ? colors[i] : vec4(1);
    v = GpuVertex{{vertices[i].x, vertices[i].y, vertices[i].z}, {n.x, n.y, n.z}, {t.x, t.y}, {c.r, c.g, c.b, c.a}};
  }
  // Indices past the vertex list would read outside the buffer: drop those triangles.
  std::vector<uint32_t> idx;
  idx.reserve(indices.size());
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    bool ok = indices[t] < vertices.size() && indices[t + 1] < vertices.size() && indices[t + 2] < vertices.size();
    for (int k = 0; k < 3; ++k) idx.push_back(ok ? indices[t + k] : 0);
  }
  // Large sub-meshes go up as spatial clusters the renderer can cull one by one.
  clusters_.assign(subMeshCount(), {});
  for (int s = 0; s < subMeshCount(); ++s) {
    SubMesh sm = subMesh(s);
    if (vertices.empty() || sm.indexCount / 3 < kClusterMinTriangles || sm.firstIndex + sm.indexCount > idx.size())
      continue;
    clusters_[s] = BuildClusters(vertices, idx.data() + sm.firstIndex, sm.indexCount, sm.firstIndex, kClusterTriangles);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuVertex)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, p)));
  glEnableVertexAttribArray(gl::kNormal);
  glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, n)));
  glEnableVertexAttribArray(gl::kUV);
  glVertexAttribPointer(gl::kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(gl::kColor);
  glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, c)));
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(gl::kModel0 + i);
    glVertexAttribDivisor(gl::kModel0 + i, 1);
  }
  glBindVertexArray(0);
  uploadedVersion_ = version_;
  return vao_;
}

void Mesh::ForgetGpuObjects() {
  if (gl::ContextReady() && vao_) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
  uploadedVersion_ = 0;
  clusters_.clear();
}

Mesh::~Mesh() { ForgetGpuObjects(); }

}  // namespace eng
