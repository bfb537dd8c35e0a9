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
#include <cmath>
#include <cstdlib>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/gl/gl_culling.h"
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

namespace {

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
  if (const char* e = std::getenv("TRACTOR_SAME_FRAME"); e && *e && *e != '0') sameFrame = true;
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

void GlRenderSystem::Render() {
  frameStart_ = Clock::NowMs();
  const double cpuStart = Clock::ThreadCpuMs();
  StartPhases();
  stats_ = RenderStats{};
  blend_ = zWrite_ = zTest_ = cull_ = -1;
  // Show the image the last frame drew; this frame's cameras draw after the
  // buffer swap (AfterPresent), so the rasteriser's threads work on them
  // while the main thread runs the next frame's game code. The price: the
  // 3D image on screen is one frame older than the UI drawn over it (about
  // 16 ms at 60 fps; a tapped button reacts at once, the world a frame
  // later). With a software rasteriser that overlap is worth most of a
  // frame; on a real GPU the driver queues the work anyway, so sameFrame
  // (TRACTOR_SAME_FRAME=1) draws the cameras now, in the frame that shows
  // them. Without a finished image (the first frame, a new size) the
  // cameras draw now as well.
  std::vector<Camera*> cams = Camera::allCameras();
  bool screenCameras = false;
  for (Camera* cam : cams) screenCameras |= !cam->targetTexture;
  int w, h;
  ScaledSize(std::clamp(QualitySettings::renderScale, 0.25f, 1.f), w, h);
  const bool ready = finished_ && finished_->width() == w && finished_->height() == h;
  deferred_ = !sameFrame && !cams.empty() && (ready || !screenCameras);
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
  stats_.cpuSubmitMs = Clock::NowMs() - frameStart_;
  stats_.mainCpuMs = Clock::ThreadCpuMs() - cpuStart;
  frameOpen_ = true;
}

void GlRenderSystem::AfterPresent() {
  if (!frameOpen_) return;
  frameOpen_ = false;
  const double t = Clock::NowMs(), c = Clock::ThreadCpuMs();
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
  stats_.cpuSubmitMs += Clock::NowMs() - t;
  stats_.mainCpuMs += Clock::ThreadCpuMs() - c;
  if (measureGpu) {
    double g = Clock::NowMs();
    glFinish();
    stats_.gpuWaitMs = Clock::NowMs() - g;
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
  double t = Clock::NowMs(), c = Clock::ThreadCpuMs();
  StartPhases();
  DrawOverlay();
  MarkPhase(&RenderStats::Phases::overlay);
  stats_.cpuSubmitMs += Clock::NowMs() - t;
  stats_.mainCpuMs += Clock::ThreadCpuMs() - c;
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

}  // namespace gl
}  // namespace eng
