// The sun's shadow map: fitted to the main camera's view out to the shadow
// distance, drawn from the casters that can throw a shadow into that view.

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

void GlRenderSystem::PrepareShadows(Camera* main) {
  shadowMode_ = 0;
  Light* sun = RenderSettings::ActiveSun();
  if (!main || !sun || sun->shadows == LightShadows::None || QualitySettings::shadows == ShadowQuality::Disable ||
      sun->intensity <= 0)
    return;
  shadowMode_ = (QualitySettings::shadows == ShadowQuality::HardOnly || sun->shadows == LightShadows::Hard) ? 1 : 2;
  int size = QualitySettings::ShadowMapSize();
  if (size != shadowSize_) {
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // 16 bits: half the memory to clear, write and sample of a 24-bit map,
    // and still millimetres of depth across the map's range.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
  }
  // Fit a sphere around the part of the view the shadows reach, so the map
  // does not swim as the camera turns, and snap it to whole texels.
  float dist = std::max(1.f, QualitySettings::shadowDistance);
  float n = main->nearClipPlane, f = std::min(main->farClipPlane, dist);
  vec3 camPos = main->transform()->position();
  vec3 fwd = main->transform()->forward();
  float tanY = std::tan(glm::radians(main->fieldOfView) * 0.5f), tanX = tanY * main->aspect();
  float centreZ = 0.5f * (n + f);
  vec3 centre = camPos + fwd * centreZ;
  float radius = glm::length(vec3(tanX * f, tanY * f, f - centreZ));
  radius = std::ceil(radius * 4.f) / 4.f;
  vec3 lightDir = sun->transform()->forward();  // the way the light travels
  vec3 up = std::abs(lightDir.y) > 0.99f ? kForward : kUp;
  mat4 view = glm::lookAtLH(vec3(0), lightDir, up);
  float texel = 2 * radius / shadowSize_;
  shadowTexelMetres_ = texel;
  vec3 lc = vec3(view * vec4(centre, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  // Casters up to 100 m towards the sun still throw shadows into the sphere.
  mat4 proj =
      glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - radius - 100.f, lc.z + radius);
  shadowViewProj_ = proj * view;
  mat4 bias = glm::translate(mat4(1.f), vec3(0.5f)) * glm::scale(mat4(1.f), vec3(0.5f));
  shadowMatrix_ = bias * shadowViewProj_;
  // The part of the view the shadows reach, for casting only what can throw
  // a shadow into it: the map's square holds much that does not.
  {
    float nearZ = std::max(1e-3f, n), farZ = std::max(nearZ + 1e-3f, f);
    mat4 sliceProj = main->orthographic ? glm::orthoLH_NO(-main->orthographicSize * main->aspect(),
                                                          main->orthographicSize * main->aspect(),
                                                          -main->orthographicSize, main->orthographicSize, nearZ, farZ)
                                        : glm::perspectiveLH_NO(glm::radians(std::clamp(main->fieldOfView, 1.f, 179.f)),
                                                                main->aspect(), nearZ, farZ);
    shadowSlice_ = sliceProj * main->worldToCameraMatrix();
    shadowLightDir_ = lightDir;
  }
  shadowTexel_ = 1.f / shadowSize_;
  RenderShadowMap();
}

void GlRenderSystem::RenderShadowMap() {
  const double prepStart = Clock::NowMs();
  Planes planes = FrustumPlanes(shadowViewProj_);
  const Planes slice = FrustumPlanes(shadowSlice_);
  // Levels' error bounds run about twice their real error (mesh_simplify.h):
  // shadows take the coarsest within a texel of the map and 2 cm, which
  // keeps thin parts in shape.
  const float lodError = std::min(0.02f, shadowTexelMetres_);
  items_.clear();
  Program* prog = programs_.Get(*Shader::Find("Standard"), nullptr, 0, true);
  if (!prog) {
    shadowMode_ = 0;
    return;
  }
  for (MeshRenderer* r : MeshRenderer::all()) {
    if (!r->castShadows || !r->mesh() || r->sharedMaterials().empty()) continue;
    Material* m = r->sharedMaterials()[0].get();
    if (!m || !m->shader()->desc().castsShadows || m->renderQueue() >= RenderQueue::Transparent) continue;
    const Bounds bounds = r->bounds();
    if (!BoxVisible(planes, bounds) || !SweptVisible(slice, bounds, shadowLightDir_)) continue;
    // The map holds the faces turned away from the sun (two-sided materials:
    // both). The ground and other open surfaces facing the sun then cost
    // nothing here (at 2048 texels the ground alone took a third of the
    // pass), and a lit face is never compared with itself, so it needs no
    // depth offset against acne; the shader's normal offset is enough. The
    // price: an open single-sided surface casts no shadow from its front.
    // Closed shapes (every generated mesh but planes and heightmaps) are exact.
    const bool twoSided = m->shader()->desc().cull == CullMode::Off;
    Mesh* mesh = r->mesh().get();
    const int lod = mesh->LodFor(lodError / MaxScale(r->transform()->localToWorldMatrix()), true);
    uint64_t key = (reinterpret_cast<uint64_t>(mesh) >> 1) | (twoSided ? 1ull << 63 : 0);
    items_.push_back(DrawItem{key, float(lod), r, mesh, m, prog, twoSided ? 1 : 0, lod});
  }
  std::sort(items_.begin(), items_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.key != b.key ? a.key < b.key : a.lod < b.lod; });
  instanceData_.clear();
  batches_.clear();
  for (const DrawItem& it : items_) {
    if (batches_.empty() || batches_.back().mesh != it.mesh || batches_.back().subMesh != it.subMesh ||
        batches_.back().lod != it.lod)
      batches_.push_back(
          Batch{prog, nullptr, it.mesh, it.subMesh, static_cast<GLint>(instanceData_.size() / 16), 0, 0, it.lod});
    const mat4& m = it.renderer->transform()->localToWorldMatrix();
    instanceData_.insert(instanceData_.end(), &m[0][0], &m[0][0] + 16);
    ++batches_.back().instances;
  }
  stats_.cpuPrepareMs += Clock::NowMs() - prepStart;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  ShaderDesc casterState;  // opaque, depth write
  ApplyState(casterState);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  FrameData fd{};
  fd.viewProj = shadowViewProj_;
  glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameData), &fd, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);
  glUseProgram(prog->id);
  for (const Batch& b : batches_) {
    GLuint vao = b.mesh->gpuVertexArray();
    if (!vao) continue;
    SetCull(b.subMesh ? CullMode::Off : CullMode::Front);
    glBindVertexArray(vao);
    BindInstances(b.firstInstance);
    const mat4& model = *reinterpret_cast<const mat4*>(&instanceData_[static_cast<size_t>(b.firstInstance) * 16]);
    auto [calls, tris] = DrawGeometry(*b.mesh, -1, b.lod, b.instances, model, planes, &slice, shadowLightDir_);
    stats_.shadowDrawCalls += calls;
    stats_.drawCalls += calls;
    stats_.shadowTriangles += tris;
  }
  glBindVertexArray(0);
  MarkPhase(&RenderStats::Phases::shadow);
}

}  // namespace eng::gl
