// The built-in shaders. Bodies only: the GL backend adds the version line,
// keyword #defines and the shared prelude (vertex inputs, the FrameData
// uniform block, lighting, shadows, fog, sky and colour-space helpers).
// Everything here stays inside GLSL ES 3.00 so a phone build only swaps the
// version line.

#include "platform/render/builtin_shaders.h"

namespace eng {
namespace {

// Mesh shaders hand the vertex colour on in linear light (alpha untouched:
// it is the paint-layer mask), converted once per vertex instead of per
// pixel, and only for meshes that have colours (ENG_VCOLOR): for the rest a
// software rasteriser is spared four values to set up and interpolate.
const char* kMeshVertex = R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 model = ModelMatrix();
  vec4 wp = model * vec4(a_position, 1.0);
  v_worldPos = wp.xyz;
  v_normal = WorldNormal(model, a_normal);
  v_uv = a_uv;
#ifdef ENG_VCOLOR
  v_color = vec4(ToLinear(a_color.rgb), a_color.a);
#else
  v_color = vec4(1.0);
#endif
  gl_Position = u_viewProj * wp;
}
)";

// Vertex alpha mixes the two paint layers, so it stays out of the output alpha. At vertex alpha
// 0.25, layer2 is 0.75, and metallic values 0 and 1 mix to 0.75; without ENG_VCOLOR the alpha
// counts as 1 and the second layer drops out. The texture is converted to linear light, but the
// uniform colours are used as they arrive. Emission is added before fog, so fog acts on it too.
const char* kStandardFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Metallic;
uniform float _Glossiness;
uniform vec4 _Color2;
uniform float _Metallic2;
uniform float _Glossiness2;
uniform vec4 _EmissionColor;
void main() {
#ifdef ENG_MAINTEX
  vec4 tex = texture(_MainTex, v_uv);
  vec3 texColor = ToLinear(tex.rgb);
#else
  vec4 tex = vec4(1.0);
  vec3 texColor = vec3(1.0);
#endif
  // Vertex alpha 0 selects the second paint layer (a rim's chrome lip).
#ifdef ENG_VCOLOR
  vec4 vcolor = v_color;
#else
  vec4 vcolor = vec4(1.0);
#endif
  float layer2 = 1.0 - vcolor.a;
  vec3 albedo = mix(_Color.rgb, _Color2.rgb, layer2) * texColor * vcolor.rgb;
  float metallic = mix(_Metallic, _Metallic2, layer2);
  float gloss = mix(_Glossiness, _Glossiness2, layer2);
  vec3 n = normalize(v_normal) * (gl_FrontFacing ? 1.0 : -1.0);
  vec3 c = ShadeStandard(albedo, metallic, gloss, v_worldPos, n) + _EmissionColor.rgb;
  fragColor = vec4(ToGamma(ApplyFog(c, v_worldPos)), _Color.a * tex.a);
}
)";

// Skips lighting but still applies fog. Vertex alpha is plain opacity here and multiplies into the
// output, unlike in the standard shader, where it picks a paint layer.
const char* kUnlitFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
#ifdef ENG_VCOLOR
  vec4 vcolor = v_color;
#else
  vec4 vcolor = vec4(1.0);
#endif
#ifdef ENG_MAINTEX
  vec4 tex = texture(_MainTex, v_uv);
  vec3 c = _Color.rgb * ToLinear(tex.rgb) * vcolor.rgb;
#else
  vec4 tex = vec4(1.0);
  vec3 c = _Color.rgb * vcolor.rgb;
#endif
  fragColor = vec4(ToGamma(ApplyFog(c, v_worldPos)), _Color.a * tex.a * vcolor.a);
}
)";

const char* kWaterVertex = R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
uniform float _WaveScale;
void main() {
  mat4 model = ModelMatrix();
  vec4 wp = model * vec4(a_position, 1.0);
  float t = u_cameraPos.w;
  wp.y += _WaveScale * (sin(wp.x * 0.35 + t * 1.3) + sin(wp.z * 0.27 - t * 1.1)) * 0.5;
  v_worldPos = wp.xyz;
  v_normal = WorldNormal(model, a_normal);
  v_uv = a_uv;
  v_color = vec4(1.0);
  gl_Position = u_viewProj * wp;
}
)";

// The max keeps some ripple on nearly flat water: the default _WaveScale of 0.15 is raised to 0.3,
// giving a factor of 0.018. Each component of g stays within 1.6 either way, so the normal is
// pushed by at most about 0.029 per axis.
const char* kWaterFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Diffuse;
uniform float _WaveScale;
uniform float _Glossiness;
void main() {
  float t = u_cameraPos.w;
  vec2 p = v_worldPos.xz;
  // Two crossing ripple trains perturb the normal; cheap and convincing from a driver's height.
  vec2 g = vec2(cos(p.x * 1.7 + t * 1.9) + 0.6 * cos((p.x + p.y) * 2.3 - t * 1.4),
                cos(p.y * 1.9 - t * 1.6) + 0.6 * cos((p.x - p.y) * 2.1 + t * 1.2));
  vec3 n = normalize(normalize(v_normal) + vec3(g.x, 0.0, g.y) * 0.06 * max(_WaveScale, 0.3));
  vec3 c = ShadeStandard(_Diffuse.rgb, 0.0, _Glossiness, v_worldPos, n);
  fragColor = vec4(ToGamma(ApplyFog(c, v_worldPos)), _Diffuse.a);
}
)";

// The direction is left unnormalised because points on the far plane interpolate linearly across
// the screen; normalising per vertex would bend the directions in between.
const char* kSkyVertex = R"(
out vec3 v_dir;
void main() {
  vec4 pos = FullscreenPosition();
  pos.z = pos.w;  // on the far plane, behind everything drawn before
  gl_Position = pos;
  vec4 world = u_invViewProj * vec4(pos.xy, 1.0, 1.0);
  v_dir = world.xyz / world.w - u_cameraPos.xyz;
}
)";

// With _SunSize 1 the disc is full within about 3.4 degrees of the sun and gone by about 4.1.
// _SunSize must stay above 0, since smoothstep is undefined for equal edges. The glow sums a tight
// cos^64 and a wide cos^6; g64 starts at cos^4 and four squarings take it to 64. The step cuts the
// sun off where d.y falls below -0.02, just under the horizon.
const char* kSkyFragment = R"(
in vec3 v_dir;
uniform vec4 _Tint;
uniform float _Exposure;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _SunSize;
void main() {
  vec3 d = normalize(v_dir);
  vec3 c = SkyGradient(d, _SkyColor.rgb, _HorizonColor.rgb, _GroundColor.rgb);
  // Sun disc and a wide soft glow around it.
  float cosA = dot(d, u_sunDir.xyz);
  float disc = smoothstep(1.0 - _SunSize * 0.0025, 1.0 - _SunSize * 0.0018, cosA);
  float g2 = max(cosA, 0.0);
  g2 *= g2;
  float g6 = g2 * g2 * g2;
  float g64 = g2 * g2;  // powers by squaring: pow() is far dearer per pixel
  g64 *= g64;
  g64 *= g64;
  g64 *= g64;
  g64 *= g64;
  float glow = g64 * 0.35 + g6 * 0.08;
  c += u_sunColor.rgb * (disc * 6.0 + glow) * step(0.0, d.y + 0.02);
  // A tint of display grey 0.5 is neutral: in linear light that grey is 1 / 4.59.
  c *= _Tint.rgb * 4.5947 * _Exposure;
  fragColor = vec4(ToGamma(c), 1.0);
}
)";

// Positions are already in world space, so no model matrix is applied. The colour passes through
// unconverted, and the fragment shader decides how to treat it.
const char* kParticleVertex = R"(
out vec2 v_uv;
out vec4 v_color;
out vec3 v_worldPos;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_worldPos = a_position;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// The additive branch multiplies by alpha itself and scales by the fog factor instead of mixing in
// fog colour: its output is added to the picture, so a faded particle has to end at black.
const char* kParticleFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPos;
uniform sampler2D _MainTex;
uniform vec4 _TintColor;
void main() {
  vec4 tex = texture(_MainTex, v_uv);
  vec4 c = v_color * _TintColor * tex;
#ifdef ADDITIVE
  fragColor = vec4(c.rgb * c.a * FogFactor(v_worldPos), 1.0);
#else
  vec3 lin = ApplyFog(ToLinear(c.rgb), v_worldPos);
  fragColor = vec4(ToGamma(lin), c.a);
#endif
}
)";

// Only the texture's alpha is read, as glyph coverage; its colour channels have no effect.
const char* kTextFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPos;
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
  float a = texture(_MainTex, v_uv).a;
  vec3 lin = ApplyFog(_Color.rgb * ToLinear(v_color.rgb), v_worldPos);
  fragColor = vec4(ToGamma(lin), a * _Color.a * v_color.a);
}
)";

const char* kFlareVertex = R"(
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position, 1.0);  // flare corners arrive in clip space
}
)";

// Alpha is multiplied into the colour, so a transparent texel adds black, which is nothing under
// additive blending.
const char* kFlareFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
  vec4 tex = texture(_MainTex, v_uv);
  fragColor = vec4(tex.rgb * v_color.rgb * _Color.rgb * tex.a * v_color.a, 1.0);
}
)";

const char* kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, v_uv); }
)";

const char* kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
  v_uv = FullscreenUV();
  gl_Position = FullscreenPosition();
}
)";

ShaderDesc Lit(const char* name, BlendMode blend) {
  ShaderDesc d;
  d.name = name;
  d.vertex = kMeshVertex;
  d.fragment = kStandardFragment;
  d.keywords = {"_SHADE_MID", "_SHADE_HIGH", "_SHADE_VHIGH", "_NORMAL_OFF", "_GLOSSYREFLECTIONS_OFF"};
  d.blend = blend;
  d.colorDefaults = {{"_Color", {1, 1, 1, 1}}, {"_Color2", {1, 1, 1, 1}}, {"_EmissionColor", {0, 0, 0, 0}}};
  // Both paint layers start out equal, so vertex alpha makes no difference until a material sets
  // them apart.
  d.floatDefaults = {{"_Metallic", 0.f}, {"_Glossiness", 0.5f}, {"_Metallic2", 0.f}, {"_Glossiness2", 0.5f}};
  if (blend != BlendMode::Opaque) {
    // A blended surface that wrote depth would hide others drawn later behind it.
    d.zWrite = false;
    d.castsShadows = false;
    d.renderQueue = RenderQueue::Transparent;
  }
  return d;
}

}  // namespace

const char* ShaderDesc::FullscreenVertex() { return kFullscreenVertex; }

// Descriptions are reused as templates: push_back stores a copy, so later edits leave earlier
// entries alone, but a field that is not reassigned carries over into the next entry.
std::vector<ShaderDesc> BuiltinShaderDescs() {
  std::vector<ShaderDesc> out;
  out.push_back(Lit("Standard", BlendMode::Opaque));
  out.push_back(Lit("Standard (Transparent)", BlendMode::Alpha));

  ShaderDesc unlit;
  unlit.name = "Unlit/Color";
  unlit.vertex = kMeshVertex;
  unlit.fragment = kUnlitFragment;
  unlit.colorDefaults = {{"_Color", {1, 1, 1, 1}}};
  out.push_back(unlit);
  // Same sources as Unlit/Color; ENG_MAINTEX decides whether the texture is sampled.
  unlit.name = "Unlit/Texture";
  out.push_back(unlit);
  unlit.name = "Unlit/Transparent";
  unlit.blend = BlendMode::Alpha;
  unlit.zWrite = false;
  unlit.cull = CullMode::Off;
  unlit.castsShadows = false;
  unlit.renderQueue = RenderQueue::Transparent;
  out.push_back(unlit);

  ShaderDesc water;
  water.name = "Water";
  water.vertex = kWaterVertex;
  water.fragment = kWaterFragment;
  // Water calls ShadeStandard too, so it borrows the lit shaders' keyword list from a throwaway
  // description.
  water.keywords = Lit("", BlendMode::Opaque).keywords;
  water.castsShadows = false;
  water.colorDefaults = {{"_Diffuse", {0.1f, 0.35f, 0.55f, 1}}};
  water.floatDefaults = {{"_WaveScale", 0.15f}, {"_Glossiness", 0.9f}};
  out.push_back(water);

  ShaderDesc sky;
  sky.name = "Skybox/Gradient";
  sky.vertex = kSkyVertex;
  sky.fragment = kSkyFragment;
  sky.zWrite = false;
  sky.cull = CullMode::Off;
  sky.castsShadows = false;
  sky.renderQueue = RenderQueue::Background;
  sky.colorDefaults = {{"_Tint", {0.5f, 0.5f, 0.5f, 1}},
                       {"_SkyColor", {0.26f, 0.52f, 0.90f, 1}},
                       {"_HorizonColor", {0.78f, 0.87f, 0.96f, 1}},
                       {"_GroundColor", {0.42f, 0.40f, 0.38f, 1}}};
  sky.floatDefaults = {{"_Exposure", 1.f}, {"_SunSize", 1.f}};
  out.push_back(sky);

  ShaderDesc particles;
  particles.name = "Particles/Alpha Blended";
  particles.vertex = kParticleVertex;
  particles.fragment = kParticleFragment;
  particles.blend = BlendMode::Alpha;
  particles.zWrite = false;
  particles.cull = CullMode::Off;
  particles.castsShadows = false;
  particles.renderQueue = RenderQueue::Transparent;
  particles.colorDefaults = {{"_TintColor", {1, 1, 1, 1}}};
  out.push_back(particles);
  particles.name = "Particles/Additive";
  particles.blend = BlendMode::Additive;
  // The define has to come ahead of the body for its #ifdef to see it.
  particles.fragment = std::string("#define ADDITIVE 1\n") + kParticleFragment;
  out.push_back(particles);

  // Copied while particles is additive, so the blend must be set back to Alpha. The vertex shader,
  // depth, culling, shadow and queue settings carry over.
  ShaderDesc text = particles;
  text.name = "GUI/Text Shader";
  text.blend = BlendMode::Alpha;
  text.fragment = kTextFragment;
  text.colorDefaults = {{"_Color", {1, 1, 1, 1}}};
  out.push_back(text);

  ShaderDesc flare = particles;
  flare.name = "Sprites/Additive";
  flare.vertex = kFlareVertex;
  flare.fragment = kFlareFragment;
  flare.blend = BlendMode::Additive;
  flare.renderQueue = RenderQueue::Overlay;
  flare.colorDefaults = {{"_Color", {1, 1, 1, 1}}};
  out.push_back(flare);

  ShaderDesc blit;
  blit.name = "Hidden/Blit";
  blit.vertex = kFullscreenVertex;
  blit.fragment = kBlitFragment;
  blit.zWrite = false;
  blit.zTest = false;
  blit.cull = CullMode::Off;
  blit.castsShadows = false;
  out.push_back(blit);
  return out;
}

}  // namespace eng
