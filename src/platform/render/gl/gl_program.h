#pragma once
// Internal to the GL backend: compiled shader variants and material binding.
//
// A variant is the shader plus the #defines of its enabled keywords (global
// or the material's) plus the renderer's own switches below. The switches
// exist because a software rasteriser runs both sides of every branch for
// every pixel: a shadow lookup behind `if (shadowsOn)` costs as much as one
// that is used, so whatever a frame does not need is compiled out instead.

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/material.h"

namespace eng::gl {

// Binding points and texture units shared by every program.
inline constexpr GLuint kFrameBlockBinding = 0;
inline constexpr int kShadowUnit = 7;

// Vertex attribute locations.
enum Attr : GLuint { kPosition = 0, kNormal = 1, kUV = 2, kColor = 3, kModel0 = 4 };  // model: 4..7

// The renderer's variant switches (shaders see them as ENG_* #defines).
enum Variant : uint32_t {
  kShadowsHard = 1u << 0,  // ENG_SHADOWS_HARD: one filtered lookup into the sun's shadow map
  kShadowsSoft = 1u << 1,  // ENG_SHADOWS_SOFT: a wider filtered kernel
  kFogLinear = 1u << 2,    // ENG_FOG_LINEAR / ENG_FOG_EXP / ENG_FOG_EXP2
  kFogExp = 1u << 3,
  kFogExp2 = 1u << 4,
  kPointLights = 1u << 5,  // ENG_LIGHTS: point and spot lights reach this draw
  kMainTex = 1u << 6,      // ENG_MAINTEX: the material has a _MainTex (else it is white)
  kVertexColor = 1u << 7,  // ENG_VCOLOR: the mesh has vertex colours (else they are white)
  kSceneMask = kShadowsHard | kShadowsSoft | kFogLinear | kFogExp | kFogExp2 | kPointLights,
};

struct Program {
  GLuint id = 0;
  struct Uniform {
    int property;  // Shader::PropertyToID
    GLint location;
    GLenum type;
    int unit;  // samplers
  };
  std::vector<Uniform> uniforms;
  bool ok = false;
  // The material whose values the uniforms hold now (so rebinding it is free).
  uint32_t boundMaterial = 0;
  uint64_t boundVersion = 0;
};

class ProgramCache {
 public:
  ~ProgramCache();
  // The variant of `shader` for the enabled global keywords plus the
  // material's, with the renderer's `variant` switches; null if it failed.
  // The shadow pass has one depth-only program for every opaque shader.
  Program* Get(Shader& shader, const Material* material, uint32_t variant = 0, bool shadowPass = false);
  // Sets every material property the program reads (defaults where the
  // material has none); uniforms are only sent when the program last held
  // another material or this one changed since.
  void BindMaterial(Program& program, const Material* material);
  // Binds `name` to a texture unit.
  static void BindTexture(int unit, GLuint name);
  // Forgets which materials the programs hold (their uniforms are sent again).
  void ForgetBindings();
  void Clear();

 private:
  Program* Compile(Shader& shader, const std::vector<std::string>& defines, bool shadowPass);
  uint32_t RelevantSwitches(const Shader& shader);
  std::map<std::string, std::unique_ptr<Program>> programs_;
  // Per material: the program last resolved for it, valid while nothing it depends on changed.
  struct Resolved {
    uint32_t materialId = 0;
    uint64_t materialVersion = 0, keywordsVersion = 0;
    uint32_t variant = 0;
    Program* program = nullptr;
  };
  std::unordered_map<const Material*, Resolved> resolved_;
  std::unordered_map<uint32_t, uint32_t> switches_;  // shader id -> the switches it reads
};

// Whether a material samples a texture as _MainTex (the kMainTex switch).
bool HasMainTexture(const Material& material);

// Display (sRGB) colour to linear light.
vec4 ToLinear(vec4 c);

}  // namespace eng::gl
