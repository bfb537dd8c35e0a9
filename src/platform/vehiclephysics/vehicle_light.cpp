/*
 * Drives one lamp from its controller's state. Start finds or makes the light, the flare and the
 * indicator sound, and notes which other lamp types the tractor has. Each Update then refreshes
 * the flare and picks a target intensity by lamp type, which Lighting approaches gradually.
 * Indicator lamps share the controller's blink timer, which keeps them in step. Without a
 * controller, Update does nothing.
 */
#include "platform/vehiclephysics/vehicle_light.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_source_factory.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"
#include "platform/vehiclephysics/vehicle_settings.h"

namespace eng {

namespace {
vec4 LampColour(VehicleLight::LightType t) {
  switch (t) {
    case VehicleLight::LightType::BrakeLight:
      return {1.f, 0.1f, 0.05f, 1};
    case VehicleLight::LightType::Indicator:
      return {1.f, 0.55f, 0.05f, 1};
    case VehicleLight::LightType::ReverseLight:
      return {1.f, 1.f, 1.f, 1};
    default:
      return {1.f, 0.95f, 0.85f, 1};
  }
}
}  // namespace

float VehicleLight::intensity() const { return light ? light->intensity : 0.f; }

void VehicleLight::Start() {
  carController = gameObject()->GetComponentInParent<VehicleController>();
  light = gameObject()->GetComponent<Light>();
  if (!light) {
    Light* l = gameObject()->AddComponent<Light>();
    bool beam = lightType == LightType::HeadLight || lightType == LightType::HighBeamHeadLight;
    l->type = beam ? eng::LightType::Spot : eng::LightType::Point;
    l->range = beam ? 50.f : 3.f;
    l->spotAngle = 90.f;
    l->color = LampColour(lightType);
    // A new light starts dark, so its first switch-on glides up from zero.
    l->intensity = 0;
    light = l;
  }
  lensFlare = gameObject()->GetComponent<LensFlare>();
  if (lightType == LightType::Indicator && carController) {
    GameObject* tractor = carController->gameObject();
    // An indicator source already at this path is reused, so lamps of one tractor can share a
    // single tick.
    if (Transform* t = tractor->transform()->Find("All Audio Sources/Indicator Sound AudioSource")) {
      indicatorSound = t->gameObject()->GetComponent<AudioSource>();
    } else {
      std::shared_ptr<AudioMixerGroup> sfx;
      if (auto mixer = Assets::Load<AudioMixer>("Mixers/mainAudioMixer")) {
        auto groups = mixer->FindMatchingGroups("SFX");
        if (!groups.empty()) sfx = groups.front();
      }
      indicatorSound = NewAudioSource(sfx, tractor, "Indicator Sound AudioSource", 1.f, 3.f, 1.f,
                                      VehicleSettings::Instance().indicatorClip, false, false, false);
    }
  }
  if (carController) {
    // These flags decide whether a headlamp must also act as the high beam, and a brake lamp as
    // the tail lamp. They are set only here, so a lamp added later goes unnoticed by those already
    // started.
    for (VehicleLight* other : carController->gameObject()->GetComponentsInChildren<VehicleLight>(true)) {
      if (other->lightType == LightType::HighBeamHeadLight) highBeamLightFound = true;
      if (other->lightType == LightType::ParkLight) parkLightFound = true;
    }
  }
}

void VehicleLight::OnEnable() {
  // Enabling can come before Start has set the light, hence the check.
  if (light) light->intensity = 0;
}

void VehicleLight::Lighting(float input) {
  if (!light) return;
  // At 60 frames per second and inertia 1 the lamp closes a third of the remaining gap per frame.
  // The cap stops a long frame from overshooting; from 0.05 s upwards the target is reached at
  // once.
  float k = std::clamp(Time::deltaTime() * inertia * 20.f, 0.f, 1.f);
  light->intensity += (input - light->intensity) * k;
}

void VehicleLight::Lighting(float input, float range, float spotAngle) {
  // Only the intensity glides; range and cone angle change immediately.
  Lighting(input);
  if (!light) return;
  light->range = range;
  light->spotAngle = spotAngle;
}

void VehicleLight::IndicatorStep() {
  VehicleController* c = carController.get();
  // The lamp's side comes from its position in the tractor's space: negative x is left, positive
  // is right.
  float side = c->transform()->InverseTransformPoint(transform()->position()).x;
  IndicatorsOn state = c->indicatorsOn;
  if (state == IndicatorsOn::Off) {
    Lighting(0);
    // Clearing the timer makes the next blink begin with its lit half.
    c->indicatorTimer = 0;
    return;
  }
  if ((state == IndicatorsOn::Right && side < 0) || (state == IndicatorsOn::Left && side > 0)) {
    Lighting(0);
    return;
  }
  AudioSource* tick = indicatorSound.get();
  // One cycle lasts a second: lit below 0.5, dark after. The tick may start only in the first 0.05
  // s, so a short clip is not replayed within the same lit half.
  if (c->indicatorTimer >= 0.5f) {
    Lighting(0);
    if (tick && tick->isPlaying()) tick->Stop();
  } else {
    Lighting(1);
    if (tick && !tick->isPlaying() && c->indicatorTimer <= 0.05f) tick->Play();
  }
  // The timer belongs to the controller, so the first lamp to see a full second restarts the cycle
  // for all of them. This method resets it but does not advance it.
  if (c->indicatorTimer >= 1.f) c->indicatorTimer = 0;
}

void VehicleLight::UpdateFlare(float dt) {
  refreshTimer_ += dt;
  // The floor of 1 avoids a division by zero when the refresh rate is 0.
  if (!lensFlare || refreshTimer_ <= 1.f / std::max(1, refreshRate)) return;
  refreshTimer_ = 0;
  Camera* cam = nullptr;
  if (VehicleSceneManager* m = VehicleSceneManager::Instance())
    if (m->activePlayerCamera) cam = m->activePlayerCamera->gameObject()->GetComponent<Camera>();
  if (!cam) cam = Camera::main();
  if (!cam) return;
  vec3 toCam = cam->transform()->position() - transform()->position();
  // The minimum distance keeps both divisions below finite when the camera sits on the lamp.
  float dist = std::max(0.01f, glm::length(toCam));
  float a = 4.f / dist;
  if (lightType == LightType::External) {
    // External lamps ignore the viewing angle: 297/300 is the factor the other lamps get at 1
    // degree off axis.
    finalFlareBrightness_ = a * flareBrightness * (297.f / 300.f) / 3.f;
  } else {
    float cosT = std::clamp(glm::dot(transform()->forward(), toCam / dist), -1.f, 1.f);
    float theta = glm::degrees(std::acos(cosT));
    // Brightness drops with the angle off the beam, reaching zero at 100 degrees. At distance 4,
    // flare brightness 1.5 and 10 degrees it is 1 * 1.5 * 0.9 / 3 = 0.45.
    if (theta != 0) finalFlareBrightness_ = a * flareBrightness * ((300.f - 3.f * theta) / 300.f) / 3.f;
  }
  lensFlare->brightness = finalFlareBrightness_ * intensity();
}

void VehicleLight::Update() {
  VehicleController* c = carController.get();
  if (!c) return;
  // The flare runs before the switch, so it scales with the intensity left by the previous frame.
  UpdateFlare(Time::deltaTime());
  switch (lightType) {
    case LightType::HeadLight:
      Lighting(c->lowBeamHeadLightsOn ? 0.5f : 0.f, 50.f, 90.f);
      // Without a separate high beam lamp, this one plays both parts: dipped by 10 degrees for low
      // beam, level with a longer, narrower cone for high beam.
      if (highBeamLightFound) break;
      if (!c->lowBeamHeadLightsOn && !c->highBeamHeadLightsOn) {
        Lighting(0);
      } else if (!c->highBeamHeadLightsOn) {
        Lighting(0.5f, 50.f, 90.f);
        transform()->SetLocalEulerAngles(vec3(10.f, 0, 0));
      } else {
        Lighting(0.5f, 100.f, 45.f);
        transform()->SetLocalEulerAngles(vec3(0.f));
      }
      break;
    case LightType::BrakeLight: {
      bool braking = c->brakeInput >= 0.1f;
      // With no park lamp on the tractor, the brake lamp doubles as a tail lamp, glowing at 0.25
      // with the low beam on and rising to 1 under braking.
      float target = parkLightFound ? (braking ? 1.f : 0.f) : (braking ? 1.f : c->lowBeamHeadLightsOn ? 0.25f : 0.f);
      Lighting(target);
      break;
    }
    case LightType::ReverseLight:
      Lighting(c->direction == -1 ? 1.f : 0.f);
      break;
    case LightType::ParkLight:
      Lighting(c->lowBeamHeadLightsOn ? 0.5f : 0.f);
      break;
    case LightType::HighBeamHeadLight:
      Lighting(c->highBeamHeadLightsOn ? 1.f : 0.f, 200.f, 45.f);
      break;
    case LightType::Indicator:
      IndicatorStep();
      break;
    case LightType::External:
      // Intensity is left alone here; only the flare is updated for this type.
      break;
  }
}

}  // namespace eng
