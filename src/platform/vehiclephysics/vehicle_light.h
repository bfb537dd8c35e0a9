#pragma once
// A tractor's own lamp: a light on the tractor model that follows the
// controller's light state every frame (low and high beam, brake, reverse,
// park and indicators), with a lens flare that brightens when the camera
// looks into it and, for indicators, the relay tick. Intensity changes
// glide (`inertia`), so lamps fade on and off like bulbs.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {

class AudioSource;
class Camera;
class LensFlare;
class Light;
class VehicleController;

class VehicleLight final : public Component {
 public:
  enum class LightType {
    HeadLight = 0,
    BrakeLight = 1,
    ReverseLight = 2,
    Indicator = 3,
    ParkLight = 4,
    HighBeamHeadLight = 5,
    External = 6
  };

  LightType lightType = LightType::HeadLight;
  float inertia = 1.f;   // speed factor of intensity changes
  int refreshRate = 30;  // flare updates per second
  float flareBrightness = 1.5f;

  Ref<VehicleController> carController;
  Ref<Light> light;  // on this object (made at start when missing)
  Ref<LensFlare> lensFlare;
  Ref<AudioSource> indicatorSound;
  bool parkLightFound = false, highBeamLightFound = false;

  float intensity() const;

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Lighting(float input);
  void Lighting(float input, float range, float spotAngle);
  void UpdateFlare(float dt);
  void IndicatorStep();
  float refreshTimer_ = 0;
  float finalFlareBrightness_ = 0;
};

}  // namespace eng
