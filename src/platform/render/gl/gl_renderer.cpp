// The GL renderer: per frame, a shadow map for the sun fitted to the main
// camera, then each camera in depth order: opaque meshes sorted by program,
// material and mesh and drawn instanced (one draw per run of equal
// material + mesh), the sky behind them, transparent meshes back to front,
// then lines, particles, text and flares, and the camera's post effects.

#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/gl/gl_state.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_effect.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"
#include "platform/render/ui_batch.h"

namespace eng {

RenderSystem* AddGlRenderSystem(Runtime& runtime) { return runtime.AddSystem<gl::GlRenderSystem>(); }

namespace gl {

struct FrameData {
  mat4 viewProj, invViewProj, shadowMatrix;
  vec4 cameraPos, sunDir, sunColor, ambientSky, ambientEquator, ambientGround, fogColor, fogParams, shadowParams,
      skyTop, skyHorizon, skyGround;
  int lightCount[4];
  vec4 lightPos[8], lightColor[8], lightDir[8];
};

namespace {

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Planes {
  vec4 p[6];
};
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

}  // namespace

GlRenderSystem::GlRenderSystem() {
  glGenBuffers(1, &frameUbo_);
  glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameData), nullptr, GL_DYNAMIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBlockBinding, frameUbo_);
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &emptyVao_);
  // Shadow lookups need a depth texture bound even when shadows are off.
  glGenTextures(1, &dummyShadowTex_);
  glBindTexture(GL_TEXTURE_2D, dummyShadowTex_);
  float one = 1.f;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glFrontFace(GL_CW);  // clockwise fronts, the left-handed convention of every mesh
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  CreateEffectResources();
  defaultSky_ = Material::Create("Skybox/Gradient");
}

GlRenderSystem::~GlRenderSystem() {
  if (!ContextReady()) return;  // the window closed first: the driver freed everything
  programs_.Clear();
  GLuint bufs[] = {frameUbo_, instanceVbo_, dynVbo_, dynIbo_, uiVbo_, uiIbo_};
  glDeleteBuffers(6, bufs);
  GLuint vaos[] = {emptyVao_, dynVao_, uiVao_};
  glDeleteVertexArrays(3, vaos);
  if (uiProgram_) glDeleteProgram(uiProgram_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  GLuint texs[] = {shadowTex_, dummyShadowTex_};
  glDeleteTextures(2, texs);
}

void GlRenderSystem::ApplyState(const ShaderDesc& d) {
  int blend = static_cast<int>(d.blend);
  if (blend != blend_) {
    blend_ = blend;
    if (d.blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (d.blend == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      else if (d.blend == BlendMode::Additive) glBlendFunc(GL_ONE, GL_ONE);
      else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  if (int z = d.zWrite ? 1 : 0; z != zWrite_) {
    zWrite_ = z;
    glDepthMask(z ? GL_TRUE : GL_FALSE);
  }
  if (int z = d.zTest ? 1 : 0; z != zTest_) {
    zTest_ = z;
    if (z) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
  }
  if (int c = static_cast<int>(d.cull); c != cull_) {
    cull_ = c;
    if (d.cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(d.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
  }
}

void GlRenderSystem::Render() {
  frameStart_ = NowMs();
  stats_ = RenderStats{};
  blend_ = zWrite_ = zTest_ = cull_ = -1;
  std::vector<Camera*> cams = Camera::allCameras();
  Camera* main = Camera::main();
  if (!main && !cams.empty()) main = cams.front();
  PrepareShadows(main);
  if (cams.empty()) {
    // Nothing looks at the scene: show a neutral background rather than last frame's garbage.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.05f, 0.05f, 0.06f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* cam : cams) DrawCamera(*cam, true);
  stats_.cpuSubmitMs = NowMs() - frameStart_;
}

void GlRenderSystem::RenderCamera(Camera& camera) {
  PrepareShadows(&camera);
  DrawCamera(camera, true);
}

void GlRenderSystem::EndFrame() {
  double t = NowMs();
  DrawOverlay();
  stats_.cpuSubmitMs += NowMs() - t;
  if (measureGpu) {
    double g = NowMs();
    glFinish();
    stats_.gpuWaitMs = NowMs() - g;
  }
}

void GlRenderSystem::BindTarget(RenderTexture* target, const Rect& vp) {
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebufferHandle() : 0);
  glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
             static_cast<GLsizei>(vp.height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
            static_cast<GLsizei>(vp.height));
}

void GlRenderSystem::BindInstances(GLint first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kModel0 + i, 4, GL_FLOAT, GL_FALSE, sizeof(mat4),
                          reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(mat4) + i * sizeof(vec4)));
}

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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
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
  vec3 lc = vec3(view * vec4(centre, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  // Casters up to 100 m towards the sun still throw shadows into the sphere.
  mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - radius - 100.f,
                              lc.z + radius);
  shadowViewProj_ = proj * view;
  mat4 bias = glm::translate(mat4(1.f), vec3(0.5f)) * glm::scale(mat4(1.f), vec3(0.5f));
  shadowMatrix_ = bias * shadowViewProj_;
  shadowTexel_ = 1.f / shadowSize_;
  RenderShadowMap();
}

void GlRenderSystem::RenderShadowMap() {
  const double prepStart = NowMs();
  Planes planes = FrustumPlanes(shadowViewProj_);
  items_.clear();
  ShaderDesc casterState;  // opaque, depth write, back faces culled
  Program* prog = programs_.Get(*Shader::Find("Standard"), nullptr, true);
  if (!prog) {
    shadowMode_ = 0;
    return;
  }
  for (MeshRenderer* r : MeshRenderer::all()) {
    if (!r->castShadows || !r->mesh() || r->sharedMaterials().empty()) continue;
    Material* m = r->sharedMaterials()[0].get();
    if (!m || !m->shader()->desc().castsShadows || m->renderQueue() >= RenderQueue::Transparent) continue;
    if (!BoxVisible(planes, r->bounds())) continue;
    items_.push_back(DrawItem{reinterpret_cast<uint64_t>(r->mesh().get()), 0, r, r->mesh().get(), m, prog, -1});
  }
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  instanceData_.clear();
  batches_.clear();
  for (const DrawItem& it : items_) {
    if (batches_.empty() || batches_.back().mesh != it.mesh)
      batches_.push_back(Batch{prog, nullptr, it.mesh, -1, static_cast<GLint>(instanceData_.size() / 16), 0});
    const mat4& m = it.renderer->transform()->localToWorldMatrix();
    instanceData_.insert(instanceData_.end(), &m[0][0], &m[0][0] + 16);
    ++batches_.back().instances;
  }
  stats_.cpuPrepareMs += NowMs() - prepStart;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  ApplyState(casterState);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.f);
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
    glBindVertexArray(vao);
    BindInstances(b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                            b.instances);
    ++stats_.shadowDrawCalls;
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void GlRenderSystem::UploadFrame(const Camera& cam, const mat4& viewProj) {
  FrameData fd{};
  fd.viewProj = viewProj;
  fd.invViewProj = glm::inverse(viewProj);
  fd.shadowMatrix = shadowMatrix_;
  vec3 camPos = cam.transform()->position();
  fd.cameraPos = vec4(camPos, static_cast<float>(std::fmod(Time::time(), 3600.0)));
  Light* sun = RenderSettings::ActiveSun();
  if (sun) {
    fd.sunDir = vec4(-sun->transform()->forward(), float(shadowMode_));
    fd.sunColor = ToLinear(sun->color) * sun->intensity;
  } else {
    fd.sunDir = vec4(0, 1, 0, 0);
    fd.sunColor = vec4(0);
  }
  float ai = RenderSettings::ambientIntensity;
  fd.ambientSky = ToLinear(RenderSettings::ambientSkyColor) * ai;
  fd.ambientEquator = ToLinear(RenderSettings::ambientEquatorColor) * ai;
  fd.ambientGround = ToLinear(RenderSettings::ambientGroundColor) * ai;
  vec4 fog = ToLinear(RenderSettings::fogColor);
  fog.w = RenderSettings::fog ? 1.f + static_cast<float>(RenderSettings::fogMode) : 0.f;
  fd.fogColor = fog;
  fd.fogParams = vec4(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity, 0);
  Light* shadowSun = sun;
  fd.shadowParams = vec4(shadowTexel_, shadowSun ? shadowSun->shadowStrength : 1.f,
                         shadowSun ? std::max(0.01f, shadowSun->shadowBias) * 2 * QualitySettings::shadowDistance / 40.f : 0.05f,
                         std::max(1.f, QualitySettings::shadowDistance));
  // Reflections see the sky in effect (the scene's sky material, else the default gradient).
  Material* sky = RenderSettings::skybox ? RenderSettings::skybox.get() : defaultSky_.get();
  vec4 tint = ToLinear(sky->GetColor("_Tint")) * 4.5947f * (sky->HasProperty("_Exposure") ? sky->GetFloat("_Exposure") : 1.f);
  auto skyCol = [&](const char* name, vec4 fallback) {
    return sky->HasProperty(name) ? ToLinear(sky->GetColor(name)) * tint : fallback;
  };
  fd.skyTop = skyCol("_SkyColor", fd.ambientSky);
  fd.skyHorizon = skyCol("_HorizonColor", fd.ambientEquator);
  fd.skyGround = skyCol("_GroundColor", fd.ambientGround);
  // Point and spot lights: the strongest near the camera, up to the shader's limit.
  struct Cand {
    Light* l;
    float score;
  };
  std::vector<Cand> cands;
  for (Light* l : Light::all()) {
    if (l->type == LightType::Directional || l->intensity <= 0.001f || l->range <= 0) continue;
    float d = glm::length(l->transform()->position() - camPos);
    cands.push_back({l, l->intensity * l->range / (1.f + std::max(0.f, d - l->range))});
  }
  std::sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) { return a.score > b.score; });
  int n = std::min<int>(static_cast<int>(cands.size()), Light::kMaxLights);
  fd.lightCount[0] = n;
  for (int i = 0; i < n; ++i) {
    Light* l = cands[i].l;
    fd.lightPos[i] = vec4(l->transform()->position(), l->range);
    vec4 c = ToLinear(l->color) * l->intensity;
    if (l->type == LightType::Spot) {
      float half = glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f);
      c.w = std::cos(half * 0.75f);
      fd.lightDir[i] = vec4(l->transform()->forward(), std::cos(half));
    } else {
      c.w = 1;
      fd.lightDir[i] = vec4(0, 0, 1, -2);
    }
    fd.lightColor[i] = c;
  }
  glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameData), &fd, GL_DYNAMIC_DRAW);
}

void GlRenderSystem::DrawCamera(Camera& cam, bool withEffects) {
  std::vector<PostEffect*> effects;
  if (withEffects)
    for (PostEffect* fx : cam.gameObject()->GetComponents<PostEffect>())
      if (fx->isActiveAndEnabled()) effects.push_back(fx);
  RenderTexture* finalTarget = cam.targetTexture.get();
  Rect vp = cam.pixelRect();
  RenderTexture* sceneTarget = finalTarget;
  Rect sceneVp = vp;
  if (!effects.empty()) {
    int w = static_cast<int>(vp.width), h = static_cast<int>(vp.height);
    for (auto& rt : effectRt_)
      if (!rt || rt->width() != w || rt->height() != h) rt = std::make_shared<RenderTexture>(w, h, 24);
    sceneTarget = effectRt_[0].get();
    sceneVp = Rect{0, 0, float(w), float(h)};
  }
  BindTarget(sceneTarget, sceneVp);
  const mat4 viewProj = cam.viewProjectionMatrix();
  UploadFrame(cam, viewProj);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMode_ ? shadowTex_ : dummyShadowTex_);
  glActiveTexture(GL_TEXTURE0);
  // Clear.
  glDepthMask(GL_TRUE);
  zWrite_ = 1;
  GLbitfield clear = 0;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox: {
      vec4 c = RenderSettings::fog ? RenderSettings::fogColor : vec4(0.7f, 0.8f, 0.9f, 1);
      glClearColor(c.r, c.g, c.b, 1);
      clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    }
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
      clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    case CameraClearFlags::Depth: clear = GL_DEPTH_BUFFER_BIT; break;
    case CameraClearFlags::Nothing: break;
  }
  if (clear) glClear(clear);
  DrawScene(cam, viewProj);
  glBindVertexArray(0);
  if (!effects.empty()) {
    // Each effect reads the previous image; the last writes the camera's own target.
    cameraTarget_ = finalTarget;
    cameraViewport_ = vp;
    RenderTexture* src = effectRt_[0].get();
    for (size_t i = 0; i < effects.size(); ++i) {
      bool last = i + 1 == effects.size();
      RenderTexture* dst = last ? nullptr : effectRt_[(i + 1) % 2].get();
      effects[i]->OnRenderImage(src, dst);
      src = dst;
    }
    cameraTarget_ = nullptr;
    cameraViewport_ = Rect{};
  }
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderSystem::DrawScene(Camera& cam, const mat4& viewProj) {
  DrawMeshes(cam, viewProj, false);
  if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(cam);
  DrawMeshes(cam, viewProj, true);
  DrawLines(cam);
  DrawParticles(cam);
  DrawTexts(cam);
  DrawFlares(cam, viewProj);
}

void GlRenderSystem::DrawMeshes(Camera& cam, const mat4& viewProj, bool transparentPass) {
  const double prepStart = NowMs();
  const Planes planes = FrustumPlanes(viewProj);
  const vec3 camPos = cam.transform()->position();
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
    bool any = false;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      Material* m = mats[std::min<size_t>(s, mats.size() - 1)].get();
      if (!m) continue;
      bool transparent = m->renderQueue() >= RenderQueue::Transparent;
      if (transparent != transparentPass) continue;
      Program* p = programs_.Get(*m->shader(), m);
      if (!p) continue;
      float d = glm::length(b.center - camPos);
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
      items_.push_back(DrawItem{key, d, r, mesh, m, p, s});
      any = true;
    }
    if (any) ++stats_.renderersDrawn;
  }
  if (items_.empty()) {
    stats_.cpuPrepareMs += NowMs() - prepStart;
    return;
  }
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;  // the key only holds part of the mesh address
    return a.material < b.material;
  });
  instanceData_.clear();
  batches_.clear();
  for (const DrawItem& it : items_) {
    if (transparentPass || batches_.empty() || batches_.back().mesh != it.mesh ||
        batches_.back().material != it.material || batches_.back().subMesh != it.subMesh ||
        batches_.back().program != it.program)
      batches_.push_back(
          Batch{it.program, it.material, it.mesh, it.subMesh, static_cast<GLint>(instanceData_.size() / 16), 0});
    const mat4& m = it.renderer->transform()->localToWorldMatrix();
    instanceData_.insert(instanceData_.end(), &m[0][0], &m[0][0] + 16);
    ++batches_.back().instances;
  }
  stats_.cpuPrepareMs += NowMs() - prepStart;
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
    SubMesh sm = b.mesh->subMesh(b.subMesh);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sm.firstIndex) * sizeof(uint32_t)), b.instances);
    ++stats_.drawCalls;
    if (!transparentPass) ++stats_.batches;
    stats_.triangles += static_cast<long>(sm.indexCount / 3) * b.instances;
  }
}

void GlRenderSystem::DrawSky(Camera&) {
  Material* sky = RenderSettings::skybox ? RenderSettings::skybox.get() : defaultSky_.get();
  Program* p = programs_.Get(*sky->shader(), sky);
  if (!p) return;
  glUseProgram(p->id);
  ApplyState(sky->shader()->desc());
  programs_.BindMaterial(*p, sky);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

}  // namespace gl
}  // namespace eng
