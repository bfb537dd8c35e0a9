#pragma once
// A light that belongs to a customisation part rather than to the tractor
// model (bumper lamps, indicator lights): it finds the tractor's controller
// among its parents and follows the tractor's light state every frame like
// the tractor's own lamps do (low and high beam, brake, reverse, park,
// indicators), with a lens flare that brightens when the camera looks into
// it and, for indicators, the relay tick shared with the tractor.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_light.h"

namespace eng {
class AudioSource;
class Camera;
class Flare;
class LensFlare;
class Light;
}  // namespace eng

namespace game {

class ExtraLightAttach final : public eng::Component {
 public:
  using LightType = eng::VehicleLight::LightType;

  LightType lightType = LightType::HeadLight;
  float inertia = 1.f;                                      // speed factor of intensity changes
  std::shared_ptr<eng::Flare> flare;                        // used when the lens-flare element has none
  int refreshRate = 30;                                     // lens-flare updates per second
  float refreshTimer = 0.f;                                 // seconds since the last lens-flare update
  float flareBrightness = 1.5f;                             // base flare brightness
  float finalFlareBrightness = 0.f;                         // last computed flare brightness
  eng::Ref<eng::VehicleController> carController;           // found at start
  eng::Ref<eng::Light> light;                               // on this object
  eng::Ref<eng::LensFlare> lensFlare;                       // on this object (added at start when missing)
  eng::Ref<eng::AudioSource> indicatorSound;                // indicators only: the tractor's tick
  bool parkLightFound = false, highBeamLightFound = false;  // the tractor's own lamps
  eng::IndicatorsOn indicatorsOn = eng::IndicatorsOn::Off;  // copy of the tractor's state
  eng::Ref<eng::Camera> mainCamera;                         // found on the first flare update

  void Start() override;
  void OnEnable() override;
  void Update() override;

  // Makes sure a lens-flare element with a flare asset exists and that the
  // light's own flare is off (the element draws it instead).
  void CheckLensFlare();

  // Intensity steps towards `input` at a rate set by `inertia`.
  void Lighting(float input);
  void Lighting(float input, float range, float spotAngle);

 private:
  void UpdateLensFlare();
  void IndicatorStep();
};

}  // namespace game
