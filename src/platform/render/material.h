#pragma once
// Shaders and materials. A Shader is a named GLSL program (built-in ones are
// listed below; content may register more) with its render state; a Material
// is a shader plus named properties. Materials are shared by pointer and
// changed in place, so painting one material repaints every renderer that
// uses it (MeshRenderer::material() gives a renderer its own copy instead).
//
//   auto paint = eng::Material::Create("Standard");
//   paint->SetColor("_Color", {0.8f, 0.1f, 0.1f, 1});
//   paint->SetFloat("_Metallic", 0.2f); paint->SetFloat("_Glossiness", 0.7f);
//   eng::Shader::EnableKeyword("_SHADE_HIGH");     // global keywords pick shader variants
//
// Built-in shaders and the properties they read (colours are display/sRGB
// values; lit shaders work in linear light and write gamma-encoded output):
//   "Standard"             _Color _MainTex _Metallic _Glossiness _EmissionColor,
//                          second layer _Color2 _Metallic2 _Glossiness2 (vertex colour alpha 0 selects it)
//   "Standard (Transparent)" as Standard, alpha-blended by _Color.a
//   "Unlit/Color"          _Color            "Unlit/Texture"  _MainTex _Color
//   "Unlit/Transparent"    _MainTex _Color, alpha-blended
//   "Water"                _Diffuse (colour) _WaveScale _Glossiness
//   "Skybox/Gradient"      _Tint _Exposure _SkyColor _HorizonColor _GroundColor _SunSize
//   "Particles/Alpha Blended", "Particles/Additive"   _MainTex _TintColor
//   "Sprites/Additive"     _MainTex _Color   (lens flares)
//   "GUI/Text Shader"      _MainTex _Color   (world-space text)
//   "Hidden/Blit"          _MainTex          (plain copy for post effects)
// Global keywords the lit shaders read: "_SHADE_MID", "_SHADE_HIGH", "_SHADE_VHIGH"
// pick the shading level:
//   none   Blinn-Phong sun, lamps light the diffuse colour only, one shadow tap
//   MID    Blinn-Phong everywhere, soft shadows of two taps
//   HIGH   GGX everywhere, soft shadows of two taps
//   VHIGH  GGX everywhere, soft shadows of four taps
// "_GLOSSYREFLECTIONS_OFF" drops the sky reflections; "_NORMAL_OFF" is
// accepted (the built-in shaders have no normal maps to turn off).
//
// Every property is also a GLSL uniform of the same name, so a registered
// shader reads `uniform vec4 _Color;` directly.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

namespace RenderQueue {
inline constexpr int Background = 1000, Geometry = 2000, AlphaTest = 2450, Transparent = 3000, Overlay = 4000;
}

// How to build a shader: GLSL bodies without the #version line (the backend
// adds "#version 330 core" on desktop, "#version 300 es" on phones, plus
// #defines for the enabled keywords it lists and the shared prelude: frame
// uniforms, lighting, fog, shadows; see gl_shader_library.cpp).
struct ShaderDesc {
  std::string name;
  std::string vertex;
  std::string fragment;
  std::vector<std::string> keywords;  // the keywords this shader reacts to
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool zWrite = true;
  bool zTest = true;
  bool castsShadows = true;
  int renderQueue = RenderQueue::Geometry;
  // Property defaults a new material of this shader starts with (colours as display values).
  std::vector<std::pair<std::string, vec4>> colorDefaults;
  std::vector<std::pair<std::string, float>> floatDefaults;

  // A vertex stage for full-screen effects: sets `v_uv` (0..1) and covers the
  // target with one triangle; pair it with a fragment stage that declares
  // `in vec2 v_uv;` and samples `uniform sampler2D _MainTex;`.
  static const char* FullscreenVertex();
};

class Shader {
 public:
  explicit Shader(ShaderDesc desc);
  // A built-in or registered shader; null and an error log line when unknown.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Adds (or replaces) a shader by its desc's name.
  static std::shared_ptr<Shader> Register(ShaderDesc desc);

  const std::string& name() const { return desc_.name; }
  const ShaderDesc& desc() const { return desc_; }
  int renderQueue() const { return desc_.renderQueue; }
  // False once the GL backend failed to compile it (headless: always true).
  bool isSupported() const { return supported_; }
  void MarkUnsupported() { supported_ = false; }
  uint32_t id() const { return id_; }

  // Global keywords (process-wide; they survive scene loads).
  static void EnableKeyword(const std::string& keyword);
  static void DisableKeyword(const std::string& keyword);
  static bool IsKeywordEnabled(const std::string& keyword);
  static uint64_t globalKeywordsVersion();
  static std::vector<std::string> enabledGlobalKeywords();

  // Small integer ids for property names (uniform lookups use them).
  static int PropertyToID(const std::string& name);
  static const std::string& IDToProperty(int id);

 private:
  ShaderDesc desc_;
  bool supported_ = true;
  uint32_t id_;
};

enum class PropertyType { Float, Color, Vector, Texture };

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  // A copy with the same shader, properties and keywords (a per-renderer instance).
  Material(const Material& other);
  Material& operator=(const Material&) = delete;
  // A material of the named shader (falls back to "Standard" with an error line when unknown).
  static std::shared_ptr<Material> Create(const std::string& shaderName);
  static std::shared_ptr<Material> Create(const std::string& shaderName, vec4 color);

  std::string name;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);

  void SetColor(const std::string& prop, vec4 color);
  void SetFloat(const std::string& prop, float value);
  void SetInt(const std::string& prop, int value) { SetFloat(prop, static_cast<float>(value)); }
  void SetVector(const std::string& prop, vec4 value);
  void SetTexture(const std::string& prop, std::shared_ptr<Texture> texture);
  // Defaults when the property was never set: colour white, float 0, vector 0, texture null.
  vec4 GetColor(const std::string& prop) const;
  float GetFloat(const std::string& prop) const;
  vec4 GetVector(const std::string& prop) const;
  std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
  bool HasProperty(const std::string& prop) const;

  // Shorthands for "_Color" and "_MainTex".
  vec4 color() const { return GetColor("_Color"); }
  void SetColor(vec4 c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const;
  const std::vector<std::string>& keywords() const { return keywords_; }

  // -1 uses the shader's queue.
  int renderQueueOverride = -1;
  int renderQueue() const { return renderQueueOverride >= 0 ? renderQueueOverride : shader_->renderQueue(); }

  // Renderer side.
  struct Property {
    int id;
    PropertyType type;
    vec4 value{0};
    std::shared_ptr<Texture> texture;
  };
  const std::vector<Property>& properties() const { return props_; }
  uint64_t version() const { return version_; }
  uint32_t id() const { return id_; }  // unique per material object, for sorting

 private:
  Property* Find(int id);
  const Property* Find(int id) const;
  Property& Ensure(int id, PropertyType type);

  std::shared_ptr<Shader> shader_;
  std::vector<Property> props_;
  std::vector<std::string> keywords_;
  uint64_t version_ = 1;
  uint32_t id_;
};

}  // namespace eng
