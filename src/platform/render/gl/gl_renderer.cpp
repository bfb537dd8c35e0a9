// The GL renderer: per frame, a shadow map for the sun fitted to the main
// camera, then each camera in depth order: opaque meshes batched by program,
// material and mesh and drawn instanced (one draw per run of equal material
// + mesh), the nearest batches first, the sky behind them, transparent
// meshes back to front, then lines, particles, text and flares, and the
// camera's post effects. Cameras that draw to the screen draw into an image
// of QualitySettings::renderScale times its size, stretched to the window
// before the UI.
//
// Everything here is tuned for a software rasteriser (Mesa llvmpipe), where
// the pixels are the cost: shader features a frame does not use are compiled
// out (gl_program.h), the sky only shades what geometry left uncovered (so
// the colour buffer is never cleared under it), near batches go first so the
// depth test rejects hidden pixels before they are shaded, and the shadow map
// holds back faces only (see RenderShadowMap).

#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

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

double CpuMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
// CPU time of the whole process, every thread (phase profiling only).
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }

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
// Whether a box moved any distance along `dir` meets the planes' inside: a
// plane it is wholly outside of rules it out unless `dir` heads inwards.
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
    if (glm::dot(n, c) + p.w < -radius * glm::length(n)) return false;
  }
  return true;
}

// Draws sub-mesh `subMesh` of `mesh` (-1: all of it) at level of detail
// `lod` for `instances` instances whose model matrices are bound. A lone
// instance of a clustered mesh draws only the clusters inside `planes` (and,
// swept along `sweep`, inside `sweptInto`: the shadow casters), neighbouring
// runs as one draw. Returns the draw calls and triangles issued.
std::pair<int, long> DrawGeometry(Mesh& mesh, int subMesh, int lod, GLsizei instances, const mat4& model,
                                  const Planes& planes, const Planes* sweptInto = nullptr, vec3 sweep = vec3(0)) {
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
      for (int i = 0; i < 3; ++i)
        b.extents[i] = std::abs(model[0][i]) * c.bounds.extents.x + std::abs(model[1][i]) * c.bounds.extents.y +
                       std::abs(model[2][i]) * c.bounds.extents.z;
      if (!BoxVisible(planes, b) || (sweptInto && !SweptVisible(*sweptInto, b, sweep))) continue;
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

float MaxScale(const mat4& m) {
  return std::sqrt(
      std::max({glm::dot(vec3(m[0]), vec3(m[0])), glm::dot(vec3(m[1]), vec3(m[1])), glm::dot(vec3(m[2]), vec3(m[2]))}));
}

void ScaledSize(float scale, int& w, int& h) {
  QualitySettings::ScaledSize(Screen::width(), Screen::height(), scale, w, h);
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
      if (d.blend == BlendMode::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      else if (d.blend == BlendMode::Additive)
        glBlendFunc(GL_ONE, GL_ONE);
      else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  if (int z = d.zWrite ? 1 : 0; z != zWrite_) {
    zWrite_ = z;
    glDepthMask(z ? GL_TRUE : GL_FALSE);
  }
  if (int z = d.zTest ? 1 : 0; z != zTest_) {
    zTest_ = z;
    if (z)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
  }
  SetCull(d.cull);
}

void GlRenderSystem::SetCull(CullMode mode) {
  int c = static_cast<int>(mode);
  if (c == cull_) return;
  cull_ = c;
  if (mode == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
  }
}

void GlRenderSystem::MarkPhase(double RenderStats::Phases::*slot) {
  if (!profilePhases) return;
  glFinish();
  double t = NowMs(), c = ProcessCpuMs();
  stats_.phaseMs.*slot += t - phaseMark_;
  stats_.phaseCpuMs.*slot += c - phaseCpuMark_;
  phaseMark_ = t;
  phaseCpuMark_ = c;
}

void GlRenderSystem::StartPhases() {
  if (!profilePhases) return;
  phaseMark_ = NowMs();
  phaseCpuMark_ = ProcessCpuMs();
}

void GlRenderSystem::Render() {
  frameStart_ = NowMs();
  const double cpuStart = ThreadCpuMs();
  StartPhases();
  stats_ = RenderStats{};
  blend_ = zWrite_ = zTest_ = cull_ = -1;
  // Show the image the last frame drew; this frame's cameras draw after the
  // buffer swap (AfterPresent), so the rasteriser's threads work on them
  // while the main thread runs the next frame's game code. Without such an
  // image (the first frame, a new size) the cameras draw now.
  std::vector<Camera*> cams = Camera::allCameras();
  bool screenCameras = false;
  for (Camera* cam : cams) screenCameras |= !cam->targetTexture;
  int w, h;
  ScaledSize(std::clamp(QualitySettings::renderScale, 0.25f, 1.f), w, h);
  const bool ready = finished_ && finished_->width() == w && finished_->height() == h;
  deferred_ = !cams.empty() && (ready || !screenCameras);
  if (!deferred_) {
    DrawFrame(screenCameras ? NextScreenImage(w, h) : nullptr);
    if (screenCameras) finished_ = screenImage_;
    screenImage_ = nullptr;
  }
  if (cams.empty() || !screenCameras) {
    // Nothing draws the background: show a neutral one rather than last frame's garbage.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.05f, 0.05f, 0.06f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (cams.empty()) finished_ = nullptr;
  } else {
    PresentScreenImage(finished_);
  }
  MarkPhase(&RenderStats::Phases::post);
  stats_.cpuSubmitMs = NowMs() - frameStart_;
  stats_.mainCpuMs = ThreadCpuMs() - cpuStart;
  frameOpen_ = true;
}

void GlRenderSystem::AfterPresent() {
  if (!frameOpen_) return;
  frameOpen_ = false;
  const double t = NowMs(), c = ThreadCpuMs();
  StartPhases();
  if (deferred_) {
    bool screenCameras = false;
    for (Camera* cam : Camera::allCameras()) screenCameras |= !cam->targetTexture;
    int w, h;
    ScaledSize(std::clamp(QualitySettings::renderScale, 0.25f, 1.f), w, h);
    DrawFrame(screenCameras ? NextScreenImage(w, h) : nullptr);
    if (screenCameras) finished_ = screenImage_;
    screenImage_ = nullptr;
    glFlush();  // hand the frame to the rasteriser now, not at the next swap
  }
  stats_.cpuSubmitMs += NowMs() - t;
  stats_.mainCpuMs += ThreadCpuMs() - c;
  if (measureGpu) {
    double g = NowMs();
    glFinish();
    stats_.gpuWaitMs = NowMs() - g;
  }
}

RenderTexture* GlRenderSystem::NextScreenImage(int w, int h) {
  // Two images: one shown while the other is drawn.
  screenIndex_ ^= 1;
  auto& rt = screenRt_[screenIndex_];
  if (!rt || rt->width() != w || rt->height() != h) {
    if (rt) rt->Release();
    rt = std::make_shared<RenderTexture>(w, h, 24);
    rt->wrapMode = TextureWrapMode::Clamp;  // no wrapped-around texels along the window's edges
    rt->Create();
  }
  return rt.get();
}

void GlRenderSystem::DrawFrame(RenderTexture* screenImage) {
  blend_ = zWrite_ = zTest_ = cull_ = -1;
  std::vector<Camera*> cams = Camera::allCameras();
  Camera* main = Camera::main();
  if (!main && !cams.empty()) main = cams.front();
  PrepareShadows(main);
  // Cameras drawing to the screen share one image at the resolution scale.
  screenImage_ = screenImage;
  screenImageFresh_ = screenImage != nullptr;
  for (Camera* cam : cams) DrawCamera(*cam, true);
  MarkPhase(&RenderStats::Phases::post);
}

void GlRenderSystem::PresentScreenImage(RenderTexture* image) {
  // Stretch the scaled scene over the window; bilinear filtering keeps the
  // edges smooth, and the UI drawn next stays sharp at full resolution.
  if (!image) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, Screen::width(), Screen::height());
  glDisable(GL_SCISSOR_TEST);
  Program* p = programs_.Get(*blitMat_->shader(), blitMat_.get(), kMainTex);
  if (!p) return;
  glUseProgram(p->id);
  ShaderDesc state = blitMat_->shader()->desc();
  ApplyState(state);
  programs_.BindMaterial(*p, blitMat_.get());
  static const int mainTex = Shader::PropertyToID("_MainTex");
  for (const auto& u : p->uniforms)
    if (u.property == mainTex && u.unit >= 0) ProgramCache::BindTexture(u.unit, image->nativeHandle());
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void GlRenderSystem::RenderCamera(Camera& camera) {
  // Drawn now, outside the frame: straight into its target (or the window at full size).
  RenderTexture* keep = screenImage_;
  screenImage_ = nullptr;
  PrepareShadows(&camera);
  DrawCamera(camera, true);
  screenImage_ = keep;
}

void GlRenderSystem::EndFrame() {
  double t = NowMs(), c = ThreadCpuMs();
  StartPhases();
  DrawOverlay();
  MarkPhase(&RenderStats::Phases::overlay);
  stats_.cpuSubmitMs += NowMs() - t;
  stats_.mainCpuMs += ThreadCpuMs() - c;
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
  const double prepStart = NowMs();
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
  stats_.cpuPrepareMs += NowMs() - prepStart;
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
  const float fogStart = RenderSettings::fogStartDistance, fogEnd = RenderSettings::fogEndDistance;
  fd.fogParams = vec4(fogStart, fogEnd, RenderSettings::fogDensity, 1.f / std::max(fogEnd - fogStart, 1e-3f));
  Light* shadowSun = sun;
  fd.shadowParams =
      vec4(shadowTexel_, shadowSun ? shadowSun->shadowStrength : 1.f,
           shadowSun ? std::max(0.01f, shadowSun->shadowBias) * 2 * QualitySettings::shadowDistance / 40.f : 0.05f,
           std::max(1.f, QualitySettings::shadowDistance));
  // Reflections see the sky in effect (the scene's sky material, else the default gradient).
  Material* sky = RenderSettings::skybox ? RenderSettings::skybox.get() : defaultSky_.get();
  vec4 tint =
      ToLinear(sky->GetColor("_Tint")) * 4.5947f * (sky->HasProperty("_Exposure") ? sky->GetFloat("_Exposure") : 1.f);
  auto skyCol = [&](const char* name, vec4 fallback) {
    return sky->HasProperty(name) ? ToLinear(sky->GetColor(name)) * tint : fallback;
  };
  fd.skyTop = skyCol("_SkyColor", fd.ambientSky);
  fd.skyHorizon = skyCol("_HorizonColor", fd.ambientEquator);
  fd.skyGround = skyCol("_GroundColor", fd.ambientGround);
  // Point and spot lights whose range reaches into the view: the strongest
  // near the camera, up to the shader's limit. None in view compiles the
  // light loop out of every shader.
  const Planes planes = FrustumPlanes(viewProj);
  struct Cand {
    Light* l;
    float score;
  };
  std::vector<Cand> cands;
  for (Light* l : Light::all()) {
    if (l->type == LightType::Directional || l->intensity <= 0.001f || l->range <= 0) continue;
    if (!(cam.cullingMask & (1 << (l->gameObject()->layer() & 31)))) continue;
    vec3 lp = l->transform()->position();
    if (!SphereVisible(planes, lp, l->range)) continue;
    float d = glm::length(lp - camPos);
    cands.push_back({l, l->intensity * l->range / (1.f + std::max(0.f, d - l->range))});
  }
  std::sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) { return a.score > b.score; });
  int n = std::min<int>(static_cast<int>(cands.size()), Light::kMaxLights);
  fd.lightCount[0] = n;
  viewLights_.clear();
  for (int i = 0; i < n; ++i) {
    Light* l = cands[i].l;
    fd.lightPos[i] = vec4(l->transform()->position(), l->range);
    viewLights_.push_back(fd.lightPos[i]);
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

  // The shader switches for this camera's draws.
  uint32_t v = 0;
  if (shadowMode_ == 1) v |= kShadowsHard;
  if (shadowMode_ == 2) v |= kShadowsSoft;
  if (RenderSettings::fog)
    v |= RenderSettings::fogMode == FogMode::Linear        ? kFogLinear
         : RenderSettings::fogMode == FogMode::Exponential ? kFogExp
                                                           : kFogExp2;
  if (n > 0) v |= kPointLights;
  sceneVariant_ = v;
}

void GlRenderSystem::DrawCamera(Camera& cam, bool withEffects) {
  std::vector<PostEffect*> effects;
  if (withEffects)
    for (PostEffect* fx : cam.gameObject()->GetComponents<PostEffect>())
      if (fx->isActiveAndEnabled()) effects.push_back(fx);
  RenderTexture* finalTarget = cam.targetTexture.get();
  Rect vp = cam.pixelRect();
  bool clearWholeImage = false;
  if (!finalTarget && screenImage_) {
    // Into the scaled screen image, at the same place scaled down.
    finalTarget = screenImage_;
    const float sx = float(screenImage_->width()) / std::max(1, Screen::width());
    const float sy = float(screenImage_->height()) / std::max(1, Screen::height());
    vp = Rect{std::floor(vp.x * sx), std::floor(vp.y * sy), std::max(1.f, std::round(vp.width * sx)),
              std::max(1.f, std::round(vp.height * sy))};
    if (screenImageFresh_) {
      // The first camera leaves nothing of last frame only when it covers the whole image.
      bool covers = vp.x <= 0 && vp.y <= 0 && vp.width >= screenImage_->width() && vp.height >= screenImage_->height();
      clearWholeImage =
          !covers || cam.clearFlags == CameraClearFlags::Depth || cam.clearFlags == CameraClearFlags::Nothing;
      screenImageFresh_ = false;
    }
  }
  RenderTexture* sceneTarget = finalTarget;
  Rect sceneVp = vp;
  if (!effects.empty()) {
    int w = static_cast<int>(vp.width), h = static_cast<int>(vp.height);
    for (auto& rt : effectRt_)
      if (!rt || rt->width() != w || rt->height() != h) {
        rt = std::make_shared<RenderTexture>(w, h, 24);
        rt->wrapMode = TextureWrapMode::Clamp;
      }
    sceneTarget = effectRt_[0].get();
    sceneVp = Rect{0, 0, float(w), float(h)};
  }
  if (clearWholeImage) {
    BindTarget(finalTarget, Rect{0, 0, float(finalTarget->width()), float(finalTarget->height())});
    glDepthMask(GL_TRUE);
    zWrite_ = 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  BindTarget(sceneTarget, sceneVp);
  if (cam.orthographic) {
    pixelSlope_ = 0;
    pixelFlat_ = 2 * cam.orthographicSize / std::max(1.f, sceneVp.height);
  } else {
    pixelSlope_ =
        2 * std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.f, 179.f)) * 0.5f) / std::max(1.f, sceneVp.height);
    pixelFlat_ = 0;
  }
  const mat4 viewProj = cam.viewProjectionMatrix();
  UploadFrame(cam, viewProj);
  ProgramCache::BindTexture(kShadowUnit, shadowMode_ ? shadowTex_ : dummyShadowTex_);
  // Clear. Under a sky only depth: the sky covers every pixel geometry leaves.
  Material* sky = RenderSettings::skybox ? RenderSettings::skybox.get() : defaultSky_.get();
  skyProgram_ =
      cam.clearFlags == CameraClearFlags::Skybox ? programs_.Get(*sky->shader(), sky, sceneVariant_) : nullptr;
  glDepthMask(GL_TRUE);
  zWrite_ = 1;
  GLbitfield clear = 0;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox: {
      vec4 c = RenderSettings::fog ? RenderSettings::fogColor : vec4(0.7f, 0.8f, 0.9f, 1);
      glClearColor(c.r, c.g, c.b, 1);
      clear = skyProgram_ ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    }
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
      clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
      break;
    case CameraClearFlags::Depth:
      clear = GL_DEPTH_BUFFER_BIT;
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  // Stencil goes with depth: nothing uses it, and clearing both lets the
  // driver fill the combined buffer instead of masking around the stencil.
  if (clear & GL_DEPTH_BUFFER_BIT) clear |= GL_STENCIL_BUFFER_BIT;
  if (clear) glClear(clear);
  MarkPhase(&RenderStats::Phases::clear);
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
  const double prepStart = NowMs();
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
    stats_.cpuPrepareMs += NowMs() - prepStart;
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

}  // namespace gl
}  // namespace eng
