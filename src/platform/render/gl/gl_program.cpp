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
  vec4 u_fogParams;       // start, end, density
  vec4 u_shadowParams;    // texel size, strength, normal bias, fade distance
  vec4 u_skyTop;          // the sky gradient, for reflections
  vec4 u_skyHorizon;
  vec4 u_skyGround;
  ivec4 u_lightCount;
  vec4 u_lightPos[8];     // xyz, w = range
  vec4 u_lightColor[8];   // linear times intensity; w = cos of the inner cone
  vec4 u_lightDir[8];     // spot axis; w = cos of the outer cone (-2 for point lights)
};
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToGamma(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }
vec3 SkyGradient(vec3 d, vec3 top, vec3 horizon, vec3 ground) {
  float y = d.y;
  if (y >= 0.0) return mix(horizon, top, pow(y, 0.55));
  return mix(horizon, ground, pow(min(-y * 4.0, 1.0), 0.6));
}
)";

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

const char* kFragmentPrelude = R"(
precision highp sampler2DShadow;
uniform sampler2DShadow u_shadowMap;
layout(location = 0) out vec4 fragColor;
const float PI = 3.14159265;

float FogFactor(vec3 p) {
  float mode = u_fogColor.w;
  if (mode < 0.5) return 1.0;
  float d = length(p - u_cameraPos.xyz);
  if (mode < 1.5) return clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-3), 0.0, 1.0);
  float k = u_fogParams.z * d;
  return mode < 2.5 ? exp(-k) : exp(-k * k);
}
vec3 ApplyFog(vec3 c, vec3 p) { return mix(u_fogColor.rgb, c, FogFactor(p)); }

float SunShadow(vec3 p, vec3 n, float ndl) {
  if (u_sunDir.w < 0.5) return 1.0;
  // Normal offset: push the lookup out along the normal, more at grazing light.
  vec3 q = p + n * u_shadowParams.z * (1.0 - ndl * 0.5);
  vec4 s = u_shadowMatrix * vec4(q, 1.0);
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float texel = u_shadowParams.x;
  float lit;
  if (u_sunDir.w < 1.5) {
    lit = texture(u_shadowMap, s.xyz);
  } else {
    // Four taps of the hardware 2x2 compare, a texel apart: a soft edge at a
    // quarter of the cost of a 3x3 kernel, which software rasterisers feel.
    vec2 o = vec2(texel * 0.75);
    lit = texture(u_shadowMap, vec3(s.xy + vec2(-o.x, -o.y), s.z)) + texture(u_shadowMap, vec3(s.xy + vec2(o.x, -o.y), s.z)) +
          texture(u_shadowMap, vec3(s.xy + vec2(-o.x, o.y), s.z)) + texture(u_shadowMap, vec3(s.xy + vec2(o.x, o.y), s.z));
    lit *= 0.25;
  }
  float dist = length(p - u_cameraPos.xyz);
  float fade = clamp((dist - u_shadowParams.w * 0.8) / (u_shadowParams.w * 0.2), 0.0, 1.0);
  return mix(1.0, mix(1.0, lit, u_shadowParams.y), 1.0 - fade);
}

vec3 Ambient(vec3 n) {
  float y = n.y;
  return y >= 0.0 ? mix(u_ambientEquator.rgb, u_ambientSky.rgb, y) : mix(u_ambientEquator.rgb, u_ambientGround.rgb, -y);
}

vec3 Specular(vec3 f0, float rough, float gloss, vec3 n, vec3 v, vec3 l) {
  vec3 h = normalize(l + v);
  float ndh = max(dot(n, h), 0.0);
  float ldh = max(dot(l, h), 0.0);
#if defined(_SHADE_HIGH) || defined(_SHADE_VHIGH)
  float ndl = max(dot(n, l), 1e-4);
  float ndv = max(dot(n, v), 1e-4);
  float a = rough * rough;
  float a2 = a * a;
  float d = ndh * ndh * (a2 - 1.0) + 1.0;
  float D = a2 / (PI * d * d);
  float k = a * 0.5;
  float vis = 0.25 / ((ndl * (1.0 - k) + k) * (ndv * (1.0 - k) + k));
  vec3 F = f0 + (1.0 - f0) * pow(1.0 - ldh, 5.0);
  return D * vis * F * PI;
#else
  float e = exp2(gloss * 10.0 + 1.0);
  vec3 F = f0 + (1.0 - f0) * pow(1.0 - ldh, 5.0);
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
    c += (diffuse + Specular(f0, rough, gloss, n, v, u_sunDir.xyz)) * u_sunColor.rgb * ndl * sh;
  }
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
    c += (diffuse + Specular(f0, rough, gloss, n, v, l)) * u_lightColor[i].rgb * nl * att;
  }
  vec3 amb = Ambient(n);
  c += diffuse * amb;
#ifndef _GLOSSYREFLECTIONS_OFF
  // Reflections of the sky gradient, blurred towards the ambient light as the surface roughens.
  vec3 r = reflect(-v, n);
  vec3 env = mix(SkyGradient(r, u_skyTop.rgb, u_skyHorizon.rgb, u_skyGround.rgb), amb, rough * rough);
  float ndv = max(dot(n, v), 0.0);
  vec3 F = f0 + (max(vec3(gloss), f0) - f0) * pow(1.0 - ndv, 5.0);
  // Reflections from below the horizon are mostly ground and the object itself: keep them dim.
  float occl = mix(0.6, 1.0, clamp(r.y * 2.0 + 0.6, 0.0, 1.0));
  c += env * F * occl * mix(0.4, 1.0, gloss);
#else
  c += amb * f0 * 0.5;
#endif
  return c;
}
)";

const char* kShadowFragment = R"(
void main() {}
)";

const char* kShadowVertex = R"(
void main() { gl_Position = u_viewProj * (ModelMatrix() * vec4(a_position, 1.0)); }
)";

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

vec4 ToLinear(vec4 c) {
  return vec4(std::pow(std::max(c.r, 0.f), 2.2f), std::pow(std::max(c.g, 0.f), 2.2f),
              std::pow(std::max(c.b, 0.f), 2.2f), c.a);
}

ProgramCache::~ProgramCache() { Clear(); }

void ProgramCache::Clear() {
  if (ContextReady())
    for (auto& [k, p] : programs_)
      if (p->id) glDeleteProgram(p->id);
  programs_.clear();
}

Program* ProgramCache::Get(Shader& shader, const Material* material, bool shadowPass) {
  std::vector<std::string> defines;
  if (!shadowPass)
    for (const std::string& k : shader.desc().keywords)
      if (Shader::IsKeywordEnabled(k) || (material && material->IsKeywordEnabled(k))) defines.push_back(k);
  std::string key = std::to_string(shader.id()) + (shadowPass ? "|S" : "|");
  if (shadowPass) key = "shadow";  // one depth program serves every opaque shader
  for (const auto& d : defines) key += "|" + d;
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second->ok ? it->second.get() : nullptr;
  Program* p = Compile(shader, defines, shadowPass);
  programs_[key].reset(p);
  if (!p->ok && !shadowPass) shader.MarkUnsupported();
  return p->ok ? p : nullptr;
}

Program* ProgramCache::Compile(Shader& shader, const std::vector<std::string>& defines, bool shadowPass) {
  auto* p = new Program();
  std::string defs;
  for (const auto& d : defines) defs += "#define " + d + " 1\n";
  std::string vs = std::string(kVersion) + defs + kCommon + kVertexPrelude + (shadowPass ? kShadowVertex : shader.desc().vertex);
  std::string fs = std::string(kVersion) + defs + kCommon + kFragmentPrelude + (shadowPass ? kShadowFragment : shader.desc().fragment);
  GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
  std::string what = shadowPass ? "shadow caster" : "'" + shader.name() + "'";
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
  glDeleteShader(v);
  glDeleteShader(f);
  if (!ok) {
    glDeleteProgram(prog);
    return p;
  }
  p->id = prog;
  p->ok = true;
  GLuint block = glGetUniformBlockIndex(prog, "FrameData");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(prog, block, kFrameBlockBinding);
  glUseProgram(prog);
  GLint count = 0;
  glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    GLint loc = glGetUniformLocation(prog, name);
    if (loc < 0) continue;  // in the uniform block
    std::string n = name;
    if (n == "u_shadowMap") {
      glUniform1i(loc, kShadowUnit);
      continue;
    }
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

void ProgramCache::BindMaterial(Program& program, const Material* m) {
  for (const auto& u : program.uniforms) {
    const Material::Property* prop = nullptr;
    if (m)
      for (const auto& q : m->properties())
        if (q.id == u.property) {
          prop = &q;
          break;
        }
    switch (u.type) {
      case GL_SAMPLER_2D: {
        Texture* t = prop && prop->texture ? prop->texture.get() : Texture::white().get();
        GLuint name = t->nativeHandle();
        if (!name) name = Texture::white()->nativeHandle();
        glActiveTexture(GL_TEXTURE0 + u.unit);
        glBindTexture(GL_TEXTURE_2D, name);
        break;
      }
      case GL_FLOAT: glUniform1f(u.location, prop ? prop->value.x : 0.f); break;
      case GL_FLOAT_VEC4: {
        vec4 v = prop ? prop->value : vec4(1);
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
      case GL_FLOAT_VEC2: glUniform2f(u.location, prop ? prop->value.x : 0.f, prop ? prop->value.y : 0.f); break;
      case GL_INT: glUniform1i(u.location, prop ? static_cast<int>(prop->value.x) : 0); break;
      default: break;
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace eng::gl
