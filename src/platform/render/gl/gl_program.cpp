/*
 * Turns a shader, a material and a set of renderer switches into a linked GL program, then fills
 * that program's uniforms from the material. Get narrows the switches to those the shader's text
 * mentions, tries a per-material shortcut, then a map keyed by shader id and defines, and compiles
 * only when both miss. Compile joins shared GLSL preludes with the shader's own code and lists the
 * uniforms that BindMaterial later sets. Programs belong to the cache and live until Clear, failed
 * ones included, so a broken variant is compiled and logged once. BindMaterial writes to the
 * program in use, so glUseProgram has to come first.
 */
#include "platform/render/gl/gl_program.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/render/gl/gl_state.h"
#include "platform/render/texture.h"

namespace eng::gl {
namespace {

// Desktop GL 3.3; a GLES 3.0 build replaces only this line.
const char* kVersion = "#version 330 core\n";

// Prepended to both stages of each program. The block is std140 and is filled by copying the
// renderer's FrameData struct whole, so member order, types and array lengths must change in both
// places together. The light arrays hold 8 entries, and the light loop trusts u_lightCount.x to
// stay within that. The colour fits do not quite reach 1 at white: ToLinear gives 0.9988 and
// ToGamma 0.9994.
const char* kCommon = R"(
precision highp float;
layout(std140) uniform FrameData {
  mat4 u_viewProj;
  mat4 u_invViewProj;
  mat4 u_shadowMatrix;
  vec4 u_cameraPos;       // xyz, w = time in seconds
  vec4 u_sunDir;          // towards the sun; w = shadows (0 off, 1 hard, 2 soft)
  vec4 u_sunColor;        // linear, times intensity
  vec4 u_ambientSky;      // linear, times the ambient intensity
  vec4 u_ambientEquator;
  vec4 u_ambientGround;
  vec4 u_fogColor;        // linear; w = mode (0 off, 1 linear, 2 exp, 3 exp2)
  vec4 u_fogParams;       // start, end, density, 1 / (end - start)
  vec4 u_shadowParams;    // texel size, strength, normal bias, fade distance
  vec4 u_skyTop;          // the sky gradient, for reflections
  vec4 u_skyHorizon;
  vec4 u_skyGround;
  ivec4 u_lightCount;
  vec4 u_lightPos[8];     // xyz, w = range
  vec4 u_lightColor[8];   // linear times intensity; w = cos of the inner cone
  vec4 u_lightDir[8];     // spot axis; w = cos of the outer cone (-2 for point lights)
};
// Display colour to linear light and back: polynomial fits of the 2.2 power
// curve (within 1.3 and 1 levels of 255) rather than pow(), which costs an
// exp2 and a log2 per channel on every pixel of a software rasteriser.
vec3 ToLinear(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return c * c * (0.651381 + c * (0.52104 - 0.173658 * c));
}
vec3 ToGamma(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 s = sqrt(c);
  return clamp(0.954994 * s + 0.095527 * sqrt(s) - 0.05114 * c, 0.0, 1.0);
}
// The sky's gradient: y^0.55 above the horizon, t^0.6 below it, each as a
// fit over square roots (off by under 0.008 of the blend).
vec3 SkyGradient(vec3 d, vec3 top, vec3 horizon, vec3 ground) {
  float y = max(d.y, 0.0), s = sqrt(y);
  float up = 1.004348 * s - 0.075345 * sqrt(s) + 0.071713 * y;
  float t = clamp(-d.y * 4.0, 0.0, 1.0), st = sqrt(t);
  float down = 0.970279 * st - 0.12478 * sqrt(st) + 0.155885 * t;
  return d.y >= 0.0 ? mix(horizon, top, up) : mix(horizon, ground, down);
}
// The same gradient with square roots for the curves: close enough for
// blurred reflections, without two pow() per pixel.
vec3 SkyGradientFast(vec3 d, vec3 top, vec3 horizon, vec3 ground) {
  float y = d.y;
  return y >= 0.0 ? mix(horizon, top, sqrt(y)) : mix(horizon, ground, sqrt(min(-y * 4.0, 1.0)));
}
)";

// The locations repeat the Attr enum, with the four model columns at 4 to 7 fed per instance. The
// fullscreen helpers need no vertex buffer: vertex ids 0, 1, 2 give (0,0), (2,0), (0,2), hence
// clip corners (-1,-1), (3,-1), (-1,3), one triangle covering the whole view. WorldNormal divides
// by the squared column lengths: with a scale of 2 along x, n.x is divided by 4 and multiplied by
// 2, which leaves the half that an inverse transpose would give.
const char* kVertexPrelude = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
vec4 FullscreenPosition() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  return vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
vec2 FullscreenUV() { return vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)); }
mat4 ModelMatrix() { return mat4(a_model0, a_model1, a_model2, a_model3); }
// The inverse transpose of rotation x scale, without an inverse per vertex.
vec3 WorldNormal(mat4 m, vec3 n) {
  vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
  return normalize(mat3(m) * (n / max(s2, vec3(1e-8))));
}
)";

// Lighting for every lit shader. What a frame does not use (shadows, fog,
// point lights) is compiled out through the ENG_* switches (gl_program.h);
// the quality keywords pick the specular model and the shadow kernel.
const char* kFragmentPrelude = R"(
precision highp sampler2DShadow;
uniform sampler2DShadow u_shadowMap;
layout(location = 0) out vec4 fragColor;
const float PI = 3.14159265;

float Pow5(float x) {
  float x2 = x * x;
  return x2 * x2 * x;
}

float FogFactor(vec3 p) {
#if defined(ENG_FOG_LINEAR)
  return clamp((u_fogParams.y - length(p - u_cameraPos.xyz)) * u_fogParams.w, 0.0, 1.0);
#elif defined(ENG_FOG_EXP)
  return exp(-u_fogParams.z * length(p - u_cameraPos.xyz));
#elif defined(ENG_FOG_EXP2)
  float k = u_fogParams.z * length(p - u_cameraPos.xyz);
  return exp(-k * k);
#else
  return 1.0;
#endif
}
vec3 ApplyFog(vec3 c, vec3 p) {
#if defined(ENG_FOG_LINEAR) || defined(ENG_FOG_EXP) || defined(ENG_FOG_EXP2)
  return mix(u_fogColor.rgb, c, FogFactor(p));
#else
  return c;
#endif
}

float SunShadow(vec3 p, vec3 n, float ndl) {
#if defined(ENG_SHADOWS_HARD) || defined(ENG_SHADOWS_SOFT)
  // Normal offset: push the lookup out along the normal, more at grazing light.
  vec3 q = p + n * (u_shadowParams.z * (1.0 - ndl * 0.5));
  vec3 s = (u_shadowMatrix * vec4(q, 1.0)).xyz;
  float lit;
  // Each tap is the hardware's filtered 2x2 compare. Soft shadows take four
  // taps under a texel apart at the highest shading level, two (on a tilted
  // line, which looks nearly the same) at high and medium, and one at the
  // lowest, where soft and hard shadows are alike. Every tap is a fair part
  // of a pixel's cost on a software rasteriser.
#if defined(ENG_SHADOWS_SOFT) && defined(_SHADE_VHIGH)
  vec2 o = vec2(u_shadowParams.x * 0.75);
  lit = texture(u_shadowMap, vec3(s.xy + vec2(-o.x, -o.y), s.z)) + texture(u_shadowMap, vec3(s.xy + vec2(o.x, -o.y), s.z)) +
        texture(u_shadowMap, vec3(s.xy + vec2(-o.x, o.y), s.z)) + texture(u_shadowMap, vec3(s.xy + vec2(o.x, o.y), s.z));
  lit *= 0.25;
#elif defined(ENG_SHADOWS_SOFT) && (defined(_SHADE_HIGH) || defined(_SHADE_MID))
  vec2 o = u_shadowParams.x * vec2(0.75, 0.225);
  lit = 0.5 * (texture(u_shadowMap, vec3(s.xy - o, s.z)) + texture(u_shadowMap, vec3(s.xy + o, s.z)));
#else
  lit = texture(u_shadowMap, s);
#endif
  // Lit outside the map and fading out towards the shadow distance.
  float outside = (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) ? 1.0 : 0.0;
  float dist = length(p - u_cameraPos.xyz);
  float fade = clamp((dist - u_shadowParams.w * 0.8) / (u_shadowParams.w * 0.2), 0.0, 1.0);
  return mix(1.0, lit, u_shadowParams.y * (1.0 - max(fade, outside)));
#else
  return 1.0;
#endif
}

vec3 Ambient(vec3 n) {
  float y = n.y;
  return y >= 0.0 ? mix(u_ambientEquator.rgb, u_ambientSky.rgb, y) : mix(u_ambientEquator.rgb, u_ambientGround.rgb, -y);
}

vec3 Specular(vec3 f0, float rough, float gloss, vec3 n, vec3 v, vec3 l) {
  vec3 h = normalize(l + v);
  float ndh = max(dot(n, h), 0.0);
  float ldh = max(dot(l, h), 0.0);
  vec3 F = f0 + (1.0 - f0) * Pow5(1.0 - ldh);
#if defined(_SHADE_HIGH) || defined(_SHADE_VHIGH)
  float ndl = max(dot(n, l), 1e-4);
  float ndv = max(dot(n, v), 1e-4);
  float a = rough * rough;
  float a2 = a * a;
  float d = ndh * ndh * (a2 - 1.0) + 1.0;
  float D = a2 / (PI * d * d);
  float k = a * 0.5;
  float vis = 0.25 / ((ndl * (1.0 - k) + k) * (ndv * (1.0 - k) + k));
  return D * vis * F * PI;
#else
  float e = exp2(gloss * 10.0 + 1.0);
  return F * pow(ndh, e) * (e + 8.0) / 8.0;
#endif
}

vec3 ShadeStandard(vec3 albedo, float metallic, float gloss, vec3 p, vec3 n) {
  vec3 v = normalize(u_cameraPos.xyz - p);
  gloss = clamp(gloss, 0.0, 1.0);
  metallic = clamp(metallic, 0.0, 1.0);
  float rough = max(1.0 - gloss, 0.05);
  vec3 f0 = mix(vec3(0.04), albedo, metallic);
  vec3 diffuse = albedo * (1.0 - metallic);
  vec3 c = vec3(0.0);
  float ndl = dot(n, u_sunDir.xyz);
  if (ndl > 0.0) {
    float sh = SunShadow(p, n, ndl);
    c += (diffuse + Specular(f0, rough, gloss, n, v, u_sunDir.xyz)) * u_sunColor.rgb * (ndl * sh);
  }
#ifdef ENG_LIGHTS
  for (int i = 0; i < u_lightCount.x; ++i) {
    vec3 d = u_lightPos[i].xyz - p;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    float nl = dot(n, l);
    if (nl <= 0.0 || dist >= u_lightPos[i].w) continue;
    float r = dist / u_lightPos[i].w;
    float att = clamp(1.0 - r * r, 0.0, 1.0);
    att *= att / (1.0 + 25.0 * r * r);
    if (u_lightDir[i].w > -1.5) {
      float cosA = dot(-l, u_lightDir[i].xyz);
      att *= smoothstep(u_lightDir[i].w, u_lightColor[i].w, cosA);
    }
#if defined(_SHADE_MID) || defined(_SHADE_HIGH) || defined(_SHADE_VHIGH)
    c += (diffuse + Specular(f0, rough, gloss, n, v, l)) * u_lightColor[i].rgb * (nl * att);
#else
    // The lowest shading level lights only the diffuse colour with lamps.
    c += diffuse * u_lightColor[i].rgb * (nl * att);
#endif
  }
#endif
  vec3 amb = Ambient(n);
  c += diffuse * amb;
#ifndef _GLOSSYREFLECTIONS_OFF
  // Reflections of the sky gradient, blurred towards the ambient light as the surface roughens.
  vec3 r = reflect(-v, n);
  vec3 env = mix(SkyGradientFast(r, u_skyTop.rgb, u_skyHorizon.rgb, u_skyGround.rgb), amb, rough * rough);
  float ndv = max(dot(n, v), 0.0);
  vec3 F = f0 + (max(vec3(gloss), f0) - f0) * Pow5(1.0 - ndv);
  // Reflections from below the horizon are mostly ground and the object itself: keep them dim.
  float occl = mix(0.6, 1.0, clamp(r.y * 2.0 + 0.6, 0.0, 1.0));
  c += env * F * occl * mix(0.4, 1.0, gloss);
#else
  c += amb * f0 * 0.5;
#endif
  return c;
}
)";

// Depth is written without any help from the fragment stage, so the body stays empty.
const char* kShadowFragment = R"(
void main() {}
)";

// Uses nothing but the position and the instance matrix, which is what lets one program stand in
// for many shaders. The view comes from whatever u_viewProj the frame block holds at the time of
// the draw.
const char* kShadowVertex = R"(
void main() { gl_Position = u_viewProj * (ModelMatrix() * vec4(a_position, 1.0)); }
)";

// Compiles into a shader object that the caller created and must delete, whatever the result. The
// text in `what` only labels the log message.
bool CompileStage(GLuint s, const std::string& src, const std::string& what) {
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[4096];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("shader " + what + " failed to compile: " + log);
    return false;
  }
  return true;
}

}  // namespace

// A plain 2.2 power: 0.5 becomes about 0.218. Negative channels are raised to 0 first because pow
// of a negative base with a fractional exponent is NaN. Unlike the GLSL version there is no upper
// clamp, so a channel of 2 becomes about 4.59 and bright colours keep their excess. Alpha passes
// through unchanged.
vec4 ToLinear(vec4 c) {
  return vec4(std::pow(std::max(c.r, 0.f), 2.2f), std::pow(std::max(c.g, 0.f), 2.2f),
              std::pow(std::max(c.b, 0.f), 2.2f), c.a);
}

// A _MainTex property that holds no texture counts the same as having no such property: both give
// false, and the shader is built without ENG_MAINTEX.
bool HasMainTexture(const Material& material) {
  static const int id = Shader::PropertyToID("_MainTex");
  for (const auto& p : material.properties())
    if (p.id == id) return p.texture != nullptr;
  return false;
}

ProgramCache::~ProgramCache() { Clear(); }

// Invalidates every Program pointer that Get has handed out, so none may be kept across this call.
void ProgramCache::Clear() {
  // Once the context is gone its program names mean nothing, so only the records on the CPU side
  // are dropped.
  if (ContextReady())
    for (auto& [k, p] : programs_)
      if (p->id) glDeleteProgram(p->id);
  programs_.clear();
  // These entries point into programs_ without owning anything, so they have to go together with
  // it.
  resolved_.clear();
  switches_.clear();
  ForgetBindings();
}

// Works because BindMaterial uses 0 for "no material": a stored 0 matches no material whose id is
// nonzero, so the next bind sends everything.
void ProgramCache::ForgetBindings() {
  for (auto& [k, p] : programs_) p->boundMaterial = 0;
}

void ProgramCache::BindTexture(int unit, GLuint name) {
  // GL itself skips binding what is bound already; a cache here would go
  // stale when a texture is deleted and its name reused.
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, name);
  // Leaves unit 0 active, so a later texture call that selects no unit cannot disturb the shadow
  // map on unit 7.
  glActiveTexture(GL_TEXTURE0);
}

// Searches the shader's own text by plain substring and remembers the answer by shader id, so the
// source must stay the same for the life of that id. A false match merely costs extra variants. A
// switch left out of the mask is stripped in Get, so a new prelude function that tests a switch
// needs its name added here.
uint32_t ProgramCache::RelevantSwitches(const Shader& shader) {
  auto it = switches_.find(shader.id());
  if (it != switches_.end()) return it->second;
  // Only the switches a shader can react to make variants of it, so the sky
  // is not compiled again for every fog and shadow setting.
  const std::string src = shader.desc().vertex + shader.desc().fragment;
  auto uses = [&](const char* name) { return src.find(name) != std::string::npos; };
  uint32_t mask = 0;
  // ShadeStandard calls SunShadow inside the prelude, so a shader naming only the former still
  // depends on the shadow switches.
  if (uses("ShadeStandard") || uses("SunShadow") || uses("ENG_SHADOWS")) mask |= kShadowsHard | kShadowsSoft;
  if (uses("ShadeStandard") || uses("ENG_LIGHTS")) mask |= kPointLights;
  if (uses("ApplyFog") || uses("FogFactor") || uses("ENG_FOG")) mask |= kFogLinear | kFogExp | kFogExp2;
  if (uses("ENG_MAINTEX")) mask |= kMainTex;
  if (uses("ENG_VCOLOR")) mask |= kVertexColor;
  switches_[shader.id()] = mask;
  return mask;
}

// Returns null for a variant that failed to build, and callers skip the draw. With shadowPass set,
// the material and the variant play no part.
Program* ProgramCache::Get(Shader& shader, const Material* material, uint32_t variant, bool shadowPass) {
  if (shadowPass) {
    // One depth program serves every opaque shader.
    auto it = programs_.find("shadow");
    if (it != programs_.end()) return it->second->ok ? it->second.get() : nullptr;
    // Compile takes its sources from the built-in shadow stages here, so it does not matter which
    // shader happens to ask first. The key "shadow" cannot collide with the others, which start
    // with a shader id.
    Program* p = Compile(shader, {}, true);
    programs_["shadow"].reset(p);
    return p->ok ? p : nullptr;
  }
  // Masking comes before both lookups, so a shader that ignores fog keeps one program, and one
  // memo entry, when fog is toggled.
  variant &= RelevantSwitches(shader);
  // The per-frame path: most draws find their material's program here without building a key.
  const uint64_t keywords = Shader::globalKeywordsVersion();
  Resolved* memo = nullptr;
  if (material) {
    // Dropping the entries loses no programs, only shortcuts that the next draws rebuild. It has
    // to happen before the pointer below is taken, which would otherwise dangle.
    if (resolved_.size() > 4096) resolved_.clear();  // materials of unloaded scenes
    memo = &resolved_[material];
    // The map is keyed by address, which a new material can inherit from a deleted one, so the id
    // is compared as well. There is one entry per material: if it is drawn alternately with and
    // without vertex colours, the two variants replace each other here and fall through to the key
    // lookup, not to a compile.
    if (memo->program && memo->materialId == material->id() && memo->materialVersion == material->version() &&
        memo->keywordsVersion == keywords && memo->variant == variant && material->shader().get() == &shader)
      return memo->program->ok ? memo->program : nullptr;
  }
  std::vector<std::string> defines;
  // Walks the keywords the shader declares, in their declared order, so equal sets always produce
  // the same key.
  for (const std::string& k : shader.desc().keywords)
    if (Shader::IsKeywordEnabled(k) || (material && material->IsKeywordEnabled(k))) defines.push_back(k);
  // Indexed by bit number: entry b must name the Variant flag 1u << b.
  static const char* const kSwitches[] = {"ENG_SHADOWS_HARD", "ENG_SHADOWS_SOFT", "ENG_FOG_LINEAR", "ENG_FOG_EXP",
                                          "ENG_FOG_EXP2",     "ENG_LIGHTS",       "ENG_MAINTEX",    "ENG_VCOLOR"};
  for (int b = 0; b < 8; ++b)
    if (variant & (1u << b)) defines.push_back(kSwitches[b]);
  // For shader 7 with variant 33 (bits 0 and 5) and no keywords, the key is
  // "7||ENG_SHADOWS_HARD|ENG_LIGHTS".
  std::string key = std::to_string(shader.id()) + "|";
  for (const auto& d : defines) key += "|" + d;
  Program* p;
  auto it = programs_.find(key);
  if (it != programs_.end()) {
    p = it->second.get();
  } else {
    p = Compile(shader, defines, false);
    programs_[key].reset(p);
    if (!p->ok) shader.MarkUnsupported();
  }
  // Failed programs are remembered too, which is why the shortcut above still tests ok. When the
  // material belongs to another shader nothing is stored, since the shortcut would reject it
  // anyway.
  if (memo && material->shader().get() == &shader)
    *memo = Resolved{material->id(), material->version(), keywords, variant, p};
  return p->ok ? p : nullptr;
}

// Always returns a new Program that the caller must own; on failure its id stays 0 and ok stays
// false. On success the new program is left in use, so callers have to select their own program
// again before drawing.
Program* ProgramCache::Compile(Shader& shader, const std::vector<std::string>& defines, bool shadowPass) {
  auto* p = new Program();
  std::string defs;
  for (const auto& d : defines) defs += "#define " + d + " 1\n";
  // The order matters: #version has to be the first directive, and the defines must precede the
  // preludes that test them.
  std::string vs =
      std::string(kVersion) + defs + kCommon + kVertexPrelude + (shadowPass ? kShadowVertex : shader.desc().vertex);
  std::string fs = std::string(kVersion) + defs + kCommon + kFragmentPrelude +
                   (shadowPass ? kShadowFragment : shader.desc().fragment);
  GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
  std::string what = shadowPass ? "shadow caster" : "'" + shader.name() + "'";
  // The && stops at a vertex failure, so the fragment stage is then neither compiled nor logged.
  bool ok = CompileStage(v, vs, what + " (vertex)") && CompileStage(f, fs, what + " (fragment)");
  GLuint prog = glCreateProgram();
  if (ok) {
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    GLint linked = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[4096];
      glGetProgramInfoLog(prog, sizeof log, nullptr, log);
      Log::Error("shader " + what + " failed to link: " + log);
      ok = false;
    }
  }
  // Deleting an attached shader only marks it; GL keeps it until the program itself is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  if (!ok) {
    glDeleteProgram(prog);
    return p;
  }
  p->id = prog;
  p->ok = true;
  // GLSL 3.30 cannot state a block's binding in the source, so it is set after linking, to the
  // point where the renderer bound its frame buffer.
  GLuint block = glGetUniformBlockIndex(prog, "FrameData");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(prog, block, kFrameBlockBinding);
  // glUniform1i below acts on the program in use.
  glUseProgram(prog);
  GLint count = 0;
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  // Material samplers take units from 0 upwards in the order GL lists them. Unit 7 is the shadow
  // map's, which leaves room for seven, on units 0 to 6.
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    GLint loc = glGetUniformLocation(prog, name);
    if (loc < 0) continue;  // in the uniform block
    std::string n = name;
    // Must come before the "u_" test, which would skip it and leave the sampler on unit 0. GL
    // refuses to draw when samplers of different types share a unit, and a material's first
    // texture sits there.
    if (n == "u_shadowMap") {
      glUniform1i(loc, kShadowUnit);
      continue;
    }
    // The prefix is reserved for the engine: a material property whose name starts with "u_" is
    // never sent.
    if (n.rfind("u_", 0) == 0) continue;
    int u = -1;
    if (type == GL_SAMPLER_2D) {
      u = unit++;
      glUniform1i(loc, u);
    }
    p->uniforms.push_back(Program::Uniform{Shader::PropertyToID(n), loc, type, u});
  }
  return p;
}

// A null material sends the default for each uniform, every time.
void ProgramCache::BindMaterial(Program& program, const Material* m) {
  const bool same = m && program.boundMaterial == m->id() && program.boundVersion == m->version();
  for (const auto& u : program.uniforms) {
    // Uniform values are stored in the program and survive switching to another one. Texture units
    // belong to the context and are overwritten by other materials, so samplers are bound again
    // even for the same material.
    if (same && u.type != GL_SAMPLER_2D) continue;
    const Material::Property* prop = nullptr;
    if (m)
      for (const auto& q : m->properties())
        if (q.id == u.property) {
          prop = &q;
          break;
        }
    switch (u.type) {
      case GL_SAMPLER_2D: {
        // Always resolved: a texture whose pixels changed uploads on this call.
        Texture* t = prop && prop->texture ? prop->texture.get() : Texture::white().get();
        GLuint name = t->nativeHandle();
        // White is neutral when multiplied, whereas sampling with no texture bound gives black.
        if (!name) name = Texture::white()->nativeHandle();
        BindTexture(u.unit, name);
        break;
      }
      case GL_FLOAT:
        glUniform1f(u.location, prop ? prop->value.x : 0.f);
        break;
      case GL_FLOAT_VEC4: {
        // An absent vec3 or vec4 becomes all ones, neutral as a tint, while absent floats, ints
        // and vec2s become 0.
        vec4 v = prop ? prop->value : vec4(1);
        // Only properties typed as Color are converted: 0.5 is sent as about 0.218, but the same
        // number in a plain vector is sent as it is.
        if (prop && prop->type == PropertyType::Color) v = ToLinear(v);
        glUniform4f(u.location, v.x, v.y, v.z, v.w);
        break;
      }
      case GL_FLOAT_VEC3: {
        vec4 v = prop ? prop->value : vec4(1);
        if (prop && prop->type == PropertyType::Color) v = ToLinear(v);
        glUniform3f(u.location, v.x, v.y, v.z);
        break;
      }
      case GL_FLOAT_VEC2:
        glUniform2f(u.location, prop ? prop->value.x : 0.f, prop ? prop->value.y : 0.f);
        break;
      case GL_INT:
        // Integers are stored as floats and cut towards zero, so 2.9 is sent as 2.
        glUniform1i(u.location, prop ? static_cast<int>(prop->value.x) : 0);
        break;
      default:
        break;
    }
  }
  // Recorded once the values are sent; both id and version must match next time for the uniforms
  // to be skipped.
  program.boundMaterial = m ? m->id() : 0;
  program.boundVersion = m ? m->version() : 0;
}

}  // namespace eng::gl
