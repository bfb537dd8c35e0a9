#include "settings/post_effects_mobile.h"

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace game {

namespace {

// Exposure and saturation first, then each channel through the ramp (read
// at texel centres so 0 and 1 land on its end pixels), then the vignette
// darkening the corners by up to a third.
const char* kGradeFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _RampTex;
uniform vec4 _Params;
void main() {
  vec4 src = texture(_MainTex, v_uv);
  vec3 c = src.rgb * _Params.x;
  float luma = dot(c, vec3(0.299, 0.587, 0.114));
  c = clamp(mix(vec3(luma), c, _Params.y), 0.0, 1.0);
  vec3 u = c * (511.0 / 512.0) + 0.5 / 512.0;
  c = vec3(texture(_RampTex, vec2(u.r, 0.5)).r, texture(_RampTex, vec2(u.g, 0.5)).g,
           texture(_RampTex, vec2(u.b, 0.5)).b);
  float edge = length(v_uv - 0.5);
  c *= 1.0 - 0.35 * smoothstep(_Params.z, _Params.z + 0.45, edge);
  fragColor = vec4(c, src.a);
}
)";

}  // namespace

std::shared_ptr<eng::Shader> PostEffectsMobile::GradeShader() {
  static std::weak_ptr<eng::Shader> registered;
  if (auto s = registered.lock()) return s;
  eng::ShaderDesc d;
  d.name = kShaderName;
  d.vertex = eng::ShaderDesc::FullscreenVertex();
  d.fragment = kGradeFragment;
  d.zWrite = false;
  d.zTest = false;
  d.cull = eng::CullMode::Off;
  d.castsShadows = false;
  auto s = eng::Shader::Register(d);
  registered = s;
  return s;
}

PostEffectsMobile::PostEffectsMobile() { shader = GradeShader(); }

void PostEffectsMobile::OnRenderImage(eng::RenderTexture* source, eng::RenderTexture* destination) {
  eng::Material* m = material();
  if (!m) {
    eng::Graphics::Blit(source, destination);
    return;
  }
  m->SetTexture("_RampTex", textureRamp);
  m->SetVector("_Params", {exposure, saturation, vignetteRadius, 0});
  eng::Graphics::Blit(source, destination, m);
}

}  // namespace game
