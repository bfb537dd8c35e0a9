/*
 * Setup creates the lookup texture, and UpdateLUT, called from there and from each curve setter,
 * refills it from the four curves and hands it to the PostEffectsMobile. Curves set before the
 * texture exists are kept and take effect once Setup runs. GenerateLUT writes the same texture to
 * disk, running Setup first when there is none.
 */
#include "settings/ramp_generator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/texture.h"
#include "settings/post_effects_mobile.h"

namespace game {

void RampGenerator::SetRedCurve(AnimationCurve c) {
  _rCurve = std::move(c);
  UpdateLUT();
}
void RampGenerator::SetGreenCurve(AnimationCurve c) {
  _gCurve = std::move(c);
  UpdateLUT();
}
void RampGenerator::SetBlueCurve(AnimationCurve c) {
  _bCurve = std::move(c);
  UpdateLUT();
}
void RampGenerator::SetRgbCurve(AnimationCurve c) {
  _cCurve = std::move(c);
  UpdateLUT();
}

void RampGenerator::Setup() {
  if (!_lutTexture) {
    _lutTexture = eng::Texture::Create(kWidth, 1);
    _lutTexture->mipmaps = false;
    _lutTexture->linear = true;
    // Clamping keeps a lookup near 1 from blending with the pixel for 0 at the opposite edge.
    _lutTexture->wrapMode = eng::TextureWrapMode::Clamp;
  }
  UpdateLUT();
}

void RampGenerator::UpdateLUT() {
  if (!_lutTexture) return;
  const int w = _lutTexture->width();
  for (int i = 0; i < w; ++i) {
    // Dividing by w - 1 puts exactly 0 on the first pixel and 1 on the last: of 512 pixels, number
    // 511 gives 511 / 511. A one-pixel ramp would divide by zero, so it takes 0.
    const float t = w > 1 ? static_cast<float>(i) / static_cast<float>(w - 1) : 0.f;
    // The channel's curve runs first and the shared curve reads its result: if red maps 0.5 to
    // 0.8, the shared curve is evaluated at 0.8.
    _lutTexture->SetPixel(i, 0,
                          {_cCurve.Evaluate(_rCurve.Evaluate(t)), _cCurve.Evaluate(_gCurve.Evaluate(t)),
                           _cCurve.Evaluate(_bCurve.Evaluate(t)), 1});
  }
  _lutTexture->Apply();
  // The lookup is repeated at each rebuild until it succeeds, so an effect added later is picked
  // up by the next curve change.
  if (!sleekPostProcess && gameObject()) sleekPostProcess = gameObject()->GetComponent<PostEffectsMobile>();
  if (sleekPostProcess) sleekPostProcess->textureRamp = _lutTexture;
}

std::string RampGenerator::LutFolder() { return eng::Paths::Join(eng::Paths::persistentDataPath(), "User_LUTs"); }

bool RampGenerator::IsSafeRampName(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

bool RampGenerator::GenerateLUT() {
  if (!IsSafeRampName(rampName)) {
    eng::Log::Error("GenerateLUT: refused the ramp name '" + rampName + "' (use letters, digits, '-' and '_' only)");
    return false;
  }
  if (!_lutTexture) Setup();
  const std::string folder = LutFolder();
  const std::string path = eng::Paths::Join(folder, (rampName.empty() ? std::string("lut") : rampName) + ".png");
  // The folder has to exist before the save, and the short circuit skips saving when it cannot be
  // made.
  if (!eng::Paths::EnsureDirectory(folder) || !_lutTexture->SavePNG(path)) {
    eng::Log::Error("GenerateLUT: could not write " + path);
    return false;
  }
  eng::Log::Info("GenerateLUT: saved " + path);
  return true;
}

eng::vec4 RampGenerator::EncodeRGBM(float r, float g, float b) {
  // Rounding m up keeps the divided channels from exceeding 1, and the 1e-6 floor gives black m =
  // 1 / 255 instead of a zero divisor. For (0.5, 0.25, 0), 127.5 rounds up to 128, so m = 0.502
  // and the result is about (0.996, 0.498, 0, 0.502).
  const float m = std::ceil(std::max({r, g, b, 1e-6f}) * 255.f) / 255.f;
  return {r / m, g / m, b / m, m};
}

}  // namespace game
