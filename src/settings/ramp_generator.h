#pragma once
// Builds the colour ramp the camera's grade reads: a 512 x 1 image whose
// pixel i holds, per channel, common(channel(i / 511)). With the default
// straight-line curves it is the identity and changes nothing. The ramp can
// be saved as a PNG under "User_LUTs" in the data folder, for an artist to
// reuse; the game itself never saves one.

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "settings/animation_curve.h"

#include "platform/core/component.h"

namespace eng {
class Texture;
}

namespace game {

class PostEffectsMobile;

class RampGenerator final : public eng::Component {
 public:
  static constexpr int kWidth = 512;

  std::string rampName = "Lut";
  std::shared_ptr<eng::Texture> _lutTexture;
  eng::Ref<PostEffectsMobile> sleekPostProcess;  // found on the same object when unset

  void Start() override { Setup(); }

  // Every write rebuilds the ramp.
  const AnimationCurve& redCurve() const { return _rCurve; }
  const AnimationCurve& greenCurve() const { return _gCurve; }
  const AnimationCurve& blueCurve() const { return _bCurve; }
  const AnimationCurve& rgbCurve() const { return _cCurve; }
  void SetRedCurve(AnimationCurve c);
  void SetGreenCurve(AnimationCurve c);
  void SetBlueCurve(AnimationCurve c);
  void SetRgbCurve(AnimationCurve c);

  void Setup();      // makes the ramp image when there is none, then UpdateLUT
  void UpdateLUT();  // fills and uploads the ramp and hands it to the effect
  // Saves the ramp as User_LUTs/<rampName>.png ("lut.png" for an empty
  // name). A name that is not plain letters, digits, '-' and '_' is refused,
  // so the file can never land outside that folder. False, with a log line,
  // when refused or when the file could not be written.
  bool GenerateLUT();
  // The folder GenerateLUT writes to.
  static std::string LutFolder();
  // Whether GenerateLUT accepts this name (empty counts: it means "lut").
  static bool IsSafeRampName(const std::string& name);

  // RGBM packing of an HDR colour: m = ceil(max(r, g, b, 1e-6) * 255) / 255.
  static eng::vec4 EncodeRGBM(float r, float g, float b);

 private:
  AnimationCurve _rCurve = AnimationCurve::Linear01();
  AnimationCurve _gCurve = AnimationCurve::Linear01();
  AnimationCurve _bCurve = AnimationCurve::Linear01();
  AnimationCurve _cCurve = AnimationCurve::Linear01();
};

}  // namespace game
