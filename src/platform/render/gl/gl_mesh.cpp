// GPU side of Mesh: one interleaved vertex buffer, one index buffer and a
// vertex array. The per-instance model matrix attributes (4..7) are enabled
// here and pointed at the frame's instance buffer by each draw. Large
// sub-meshes go up as spatial clusters; meshes of many triangles get their
// levels of detail from a job and append them to the index buffer
// when they are ready, so no frame waits for the simplification.

#include <epoxy/gl.h>

#include <atomic>
#include <vector>

#include "platform/core/job_system.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_state.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_simplify.h"

namespace eng {

// A simplification made by a job; the mesh owns it, the job only looks.
struct MeshLodJob {
  SimplifyInput input;  // with normals; the shadow levels are made without
  std::vector<float> errors;
  uint64_t version = 0;  // of the mesh it was made from
  std::vector<MeshLevel> levels, shadowLevels;
  std::atomic<bool> done{false};
};

namespace {

struct GpuVertex {
  float p[3], n[3], uv[2], c[4];
};

// Makes the levels on a worker. The job holds the work only weakly: a mesh
// destroyed (or re-uploaded) meanwhile costs nothing but a skipped job.
void SubmitLodJob(const std::shared_ptr<MeshLodJob>& job) {
  JobSystem::Submit([weak = std::weak_ptr<MeshLodJob>(job)] {
    std::shared_ptr<MeshLodJob> j = weak.lock();
    if (!j) return;
    j->levels = SimplifyLevels(j->input, j->errors);
    j->input.normals.clear();
    j->shadowLevels = SimplifyLevels(j->input, j->errors);
    j->done.store(true, std::memory_order_release);
  });
}

}  // namespace

unsigned Mesh::gpuVertexArray() {
  if (!gl::ContextReady()) return 0;
  if (vao_ && uploadedVersion_ == version_) {
    if (lodJob_ && lodJob_->done.load(std::memory_order_acquire)) {
      // The levels are ready: append them after the mesh's own indices.
      if (lodJob_->version == version_ && (!lodJob_->levels.empty() || !lodJob_->shadowLevels.empty())) {
        std::vector<uint32_t> all = uploadedIndices_;
        auto append = [&](const std::vector<MeshLevel>& levels, std::vector<Lod>& into) {
          for (const MeshLevel& level : levels) {
            Lod lod;
            lod.error = level.error;
            lod.firstIndex = static_cast<uint32_t>(all.size());
            lod.indexCount = static_cast<uint32_t>(level.indices.size());
            for (SubMesh sm : level.subMeshes) {
              sm.firstIndex += lod.firstIndex;
              lod.subMeshes.push_back(sm);
            }
            all.insert(all.end(), level.indices.begin(), level.indices.end());
            into.push_back(std::move(lod));
          }
        };
        append(lodJob_->levels, lods_);
        append(lodJob_->shadowLevels, shadowLods_);
        glBindVertexArray(vao_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)), all.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
      }
      lodJob_.reset();
      uploadedIndices_.clear();
      uploadedIndices_.shrink_to_fit();
    }
    return vao_;
  }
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
  // Coarser levels for meshes worth it, at error bounds from a 500th to a
  // 30th of the mesh's size; the renderer picks among them by distance.
  lods_.clear();
  shadowLods_.clear();
  lodJob_.reset();
  uploadedIndices_.clear();
  if (idx.size() / 3 >= kLodMinTriangles) {
    auto job = std::make_shared<MeshLodJob>();
    job->input = SimplifyInput{vertices, idx, subMeshes, normals};
    const float size = 2 * glm::length(bounds.extents);
    for (float f : {500.f, 200.f, 80.f, 30.f}) job->errors.push_back(size / f);
    job->version = version_;
    lodJob_ = job;
    uploadedIndices_ = idx;
    SubmitLodJob(job);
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
  lods_.clear();
  shadowLods_.clear();
  lodJob_.reset();
  uploadedIndices_.clear();
}

Mesh::~Mesh() { ForgetGpuObjects(); }

}  // namespace eng
