#pragma once
// Internal to the GL backend: the renderer's state, split by concern over
// gl_renderer.cpp (the frame, state cache, cameras), gl_shadows.cpp (the
// sun's shadow map), gl_meshes.cpp (culling, levels of detail, batching, the
// sky), gl_culling.cpp (view-volume tests, cluster drawing),
// gl_frame_stats.cpp (phase timers) and gl_effects.cpp (lines, particles,
// text, flares, post effects, the UI overlay).

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_system.h"

namespace eng {
class MeshRenderer;
}

namespace eng::gl {

// The per-camera uniform block (std140; the shaders' FrameData in gl_program.cpp).
struct FrameData {
  mat4 viewProj, invViewProj, shadowMatrix;
  vec4 cameraPos, sunDir, sunColor, ambientSky, ambientEquator, ambientGround, fogColor, fogParams, shadowParams,
      skyTop, skyHorizon, skyGround;
  int lightCount[4];
  vec4 lightPos[8], lightColor[8], lightDir[8];
};

struct DynVertex {
  float p[3], n[3], uv[2], c[4];
};

struct DrawItem {
  uint64_t key;
  float distance;  // metres from the camera, for ordering
  const MeshRenderer* renderer;
  Mesh* mesh;
  Material* material;
  Program* program;
  int subMesh;  // in the shadow pass: 1 for two-sided casters
  int lod;      // level of detail, 0 = the mesh itself (Mesh::lods)
};

struct Batch {
  Program* program;
  Material* material;
  Mesh* mesh;
  int subMesh;  // in the shadow pass: 1 for two-sided casters
  GLint firstInstance;
  GLsizei instances;
  float distance;  // of the nearest instance
  int lod;
};

class GlRenderSystem final : public RenderSystem {
 public:
  GlRenderSystem();
  ~GlRenderSystem() override;
  bool isNull() const override { return false; }
  void Render() override;
  void EndFrame() override;
  void AfterPresent() override;
  void RenderCamera(Camera& camera) override;
  void Blit(RenderTexture* source, RenderTexture* destination, Material* material) override;

 private:
  void DropScreenImages() override;  // gl_screen_images.cpp
  // gl_renderer.cpp, gl_shadows.cpp, gl_meshes.cpp
  void ApplyState(const ShaderDesc& d);
  void SetCull(CullMode mode);
  void PresentScreenImage(RenderTexture* image);
  void DrawFrame(RenderTexture* screenImage);
  RenderTexture* NextScreenImage(int width, int height);
  void UploadFrame(const Camera& cam, const mat4& viewProj);
  void PrepareShadows(Camera* main);
  void RenderShadowMap();
  void DrawCamera(Camera& cam, bool withEffects);
  void DrawScene(Camera& cam, const mat4& viewProj);
  void DrawMeshes(Camera& cam, const mat4& viewProj, bool transparentPass);
  void DrawSky(Camera& cam);
  void BindTarget(RenderTexture* target, const Rect& viewport);
  void BindInstances(GLint firstInstance);
  // profilePhases: finishes the GPU and adds the time since the last mark to `slot`.
  void MarkPhase(double RenderStats::Phases::*slot);
  void StartPhases();
  // gl_effects.cpp
  void DrawLines(Camera& cam);
  void DrawParticles(Camera& cam);
  void DrawTexts(Camera& cam);
  void DrawFlares(Camera& cam, const mat4& viewProj);
  void DrawDynamic(Material& material, const std::vector<DynVertex>& verts, const std::vector<uint32_t>& indices,
                   Texture* overrideMainTex = nullptr);
  void DrawOverlay();
  void CreateEffectResources();

  ProgramCache programs_;
  GLuint frameUbo_ = 0, instanceVbo_ = 0, dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0, emptyVao_ = 0;
  GLuint uiProgram_ = 0, uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  GLint uiScreenLoc_ = -1;
  GLuint shadowFbo_ = 0, shadowTex_ = 0, dummyShadowTex_ = 0;
  int shadowSize_ = 0;
  int shadowMode_ = 0;  // 0 off, 1 hard, 2 soft
  mat4 shadowViewProj_{1.f}, shadowMatrix_{1.f};
  mat4 shadowSlice_{1.f};  // the main camera out to the shadow distance
  vec3 shadowLightDir_{0, -1, 0};
  float shadowTexel_ = 0;        // of the map, in texture coordinates
  float shadowTexelMetres_ = 0;  // and across the world
  std::vector<float> instanceData_;
  std::vector<DrawItem> items_;
  std::vector<Batch> batches_;
  std::shared_ptr<Material> defaultSky_, lineMat_, particleMat_, textMat_, flareMat_, blitMat_;
  std::shared_ptr<Texture> puffTex_, glowTex_;
  std::shared_ptr<RenderTexture> effectRt_[2];
  // Screen cameras draw into one of two images at the resolution scale,
  // shown the frame after (see Render); the image being drawn (null:
  // straight to the window), whether no camera has drawn into it yet, and
  // the last finished one.
  std::shared_ptr<RenderTexture> screenRt_[2];
  int screenIndex_ = 0;
  RenderTexture* screenImage_ = nullptr;
  bool screenImageFresh_ = false;
  RenderTexture* finished_ = nullptr;
  bool deferred_ = false, frameOpen_ = false;
  // Shader switches of the camera being drawn (gl_program.h) and its sky.
  uint32_t sceneVariant_ = 0;
  std::vector<vec4> viewLights_;  // the camera's point and spot lights: position, range
  // Metres per pixel of the camera being drawn, per metre of distance
  // (perspective) or flat (orthographic), for picking levels of detail.
  float pixelSlope_ = 0, pixelFlat_ = 0;
  Program* skyProgram_ = nullptr;
  // While a camera draws: its final target (null = the window) and viewport, for Blit.
  RenderTexture* cameraTarget_ = nullptr;
  Rect cameraViewport_;
  // State cache.
  int blend_ = -1, zWrite_ = -1, zTest_ = -1, cull_ = -1;
  double frameStart_ = 0, phaseMark_ = 0, phaseCpuMark_ = 0;
  float lastTime_ = 0;
};

}  // namespace eng::gl
