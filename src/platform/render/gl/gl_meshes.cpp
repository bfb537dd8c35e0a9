// A camera's meshes: culled, given a level of detail by the pixels their
// simplification may move, batched by program, material and mesh and drawn
// instanced, nearest first; transparent ones back to front; then the sky.

#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/gl/gl_culling.h"
#include "platform/render/gl/gl_state.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace eng::gl {

void GlRenderSystem::DrawScene(Camera& cam, const mat4& viewProj) {
  DrawMeshes(cam, viewProj, false);
  MarkPhase(&RenderStats::Phases::opaque);
  if (skyProgram_) DrawSky(cam);
  MarkPhase(&RenderStats::Phases::sky);
  DrawMeshes(cam, viewProj, true);
  MarkPhase(&RenderStats::Phases::transparent);
  DrawLines(cam);
  DrawParticles(cam);
  DrawTexts(cam);
  DrawFlares(cam, viewProj);
  MarkPhase(&RenderStats::Phases::effects);
}

void GlRenderSystem::DrawMeshes(Camera& cam, const mat4& viewProj, bool transparentPass) {
  const double prepStart = Clock::NowMs();
  const Planes planes = FrustumPlanes(viewProj);
  const vec3 camPos = cam.transform()->position();
  const uint32_t noShadows = sceneVariant_ & ~(kShadowsHard | kShadowsSoft);
  items_.clear();
  for (MeshRenderer* r : MeshRenderer::all()) {
    Mesh* mesh = r->mesh().get();
    if (!mesh || r->sharedMaterials().empty()) continue;
    if (!(cam.cullingMask & (1 << (r->gameObject()->layer() & 31)))) continue;
    Bounds b = r->bounds();
    if (!BoxVisible(planes, b)) {
      if (!transparentPass) ++stats_.renderersCulled;
      continue;
    }
    const auto& mats = r->sharedMaterials();
    uint32_t variant = r->receiveShadows ? sceneVariant_ : noShadows;
    // Only renderers a lamp reaches run the light loop: every pixel of a
    // draw pays for it, lit or not.
    if (variant & kPointLights) {
      bool reached = false;
      for (const vec4& l : viewLights_) {
        vec3 d = glm::max(glm::abs(vec3(l) - b.center) - b.extents, vec3(0));
        if (glm::dot(d, d) < l.w * l.w) {
          reached = true;
          break;
        }
      }
      if (!reached) variant &= ~uint32_t{kPointLights};
    }
    // Opaque: the distance to the far side of the bounds, so large surfaces
    // (ground, terrain) come after the objects standing on them.
    // Transparent: to the centre, drawn far to near.
    const float centre = glm::length(b.center - camPos);
    const float d = transparentPass ? centre : centre + glm::length(b.extents);
    // The coarsest level of detail whose error bound stays within a pixel
    // at the renderer's nearest point (the real error is about half that).
    int lod = 0;
    if (!mesh->lods().empty()) {
      const float nearest = std::max(0.f, centre - glm::length(b.extents));
      const float perPixel = pixelFlat_ + pixelSlope_ * nearest;
      lod = mesh->LodFor(perPixel / MaxScale(r->transform()->localToWorldMatrix()));
    }
    bool any = false;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      Material* m = mats[std::min<size_t>(s, mats.size() - 1)].get();
      if (!m) continue;
      bool transparent = m->renderQueue() >= RenderQueue::Transparent;
      if (transparent != transparentPass) continue;
      Program* p = programs_.Get(*m->shader(), m,
                                 variant | (HasMainTexture(*m) ? uint32_t{kMainTex} : 0u) |
                                     (mesh->HasVertexColors() ? uint32_t{kVertexColor} : 0u));
      if (!p) continue;
      uint64_t key;
      if (transparentPass) {
        // Queue first, then far to near.
        uint32_t dk = 0xFFFFFFFFu - static_cast<uint32_t>(std::min(d, 1e5f) * 1000.f);
        key = (static_cast<uint64_t>(m->renderQueue()) << 32) | dk;
      } else {
        key = (static_cast<uint64_t>(m->renderQueue()) << 48) | (static_cast<uint64_t>(p->id & 0xFFF) << 36) |
              (static_cast<uint64_t>(m->id() & 0xFFFF) << 20) | (reinterpret_cast<uintptr_t>(mesh) >> 4 & 0xFFFF0) |
              static_cast<uint64_t>(s & 0xF);
      }
      items_.push_back(DrawItem{key, d, r, mesh, m, p, s, lod});
      any = true;
    }
    if (any) ++stats_.renderersDrawn;
  }
  if (items_.empty()) {
    stats_.cpuPrepareMs += Clock::NowMs() - prepStart;
    return;
  }
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;  // the key only holds part of the mesh address
    if (a.material != b.material) return a.material < b.material;
    if (a.program != b.program) return a.program < b.program;
    if (a.lod != b.lod) return a.lod < b.lod;
    return a.distance < b.distance;  // near instances first within a batch
  });
  instanceData_.clear();
  batches_.clear();
  for (const DrawItem& it : items_) {
    if (transparentPass || batches_.empty() || batches_.back().mesh != it.mesh ||
        batches_.back().material != it.material || batches_.back().subMesh != it.subMesh ||
        batches_.back().program != it.program || batches_.back().lod != it.lod)
      batches_.push_back(Batch{it.program, it.material, it.mesh, it.subMesh,
                               static_cast<GLint>(instanceData_.size() / 16), 0, it.distance, it.lod});
    const mat4& m = it.renderer->transform()->localToWorldMatrix();
    instanceData_.insert(instanceData_.end(), &m[0][0], &m[0][0] + 16);
    ++batches_.back().instances;
  }
  if (!transparentPass) {
    // Nearest batch first within each queue: the depth test then rejects
    // what it hides before the rasteriser shades it.
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
      int qa = a.material->renderQueue(), qb = b.material->renderQueue();
      if (qa != qb) return qa < qb;
      return a.distance < b.distance;
    });
  }
  stats_.cpuPrepareMs += Clock::NowMs() - prepStart;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
  Program* boundProgram = nullptr;
  Material* boundMaterial = nullptr;
  for (const Batch& b : batches_) {
    GLuint vao = b.mesh->gpuVertexArray();
    if (!vao) continue;
    if (b.program != boundProgram) {
      glUseProgram(b.program->id);
      boundProgram = b.program;
      boundMaterial = nullptr;
    }
    if (b.material != boundMaterial) {
      ApplyState(b.material->shader()->desc());
      programs_.BindMaterial(*b.program, b.material);
      boundMaterial = b.material;
    }
    glBindVertexArray(vao);
    BindInstances(b.firstInstance);
    const mat4& model = *reinterpret_cast<const mat4*>(&instanceData_[static_cast<size_t>(b.firstInstance) * 16]);
    auto [calls, tris] = DrawGeometry(*b.mesh, b.subMesh, b.lod, b.instances, model, planes);
    stats_.drawCalls += calls;
    if (!transparentPass) ++stats_.batches;
    stats_.triangles += tris;
  }
}

void GlRenderSystem::DrawSky(Camera&) {
  Material* sky = RenderSettings::skybox ? RenderSettings::skybox.get() : defaultSky_.get();
  Program* p = skyProgram_;
  glUseProgram(p->id);
  ApplyState(sky->shader()->desc());
  programs_.BindMaterial(*p, sky);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

}  // namespace eng::gl
