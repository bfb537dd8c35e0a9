/*
 * Drives one add-on lamp from the state of the tractor it is mounted on. Start finds the
 * controller, the light, the flare and, for indicators, the shared tick; Update then picks a
 * target by lamp type and Lighting eases the intensity towards it. The flare is refreshed at its
 * own lower rate and scaled by that intensity, so it fades and blinks with the lamp. Indicators
 * also share the blink timer held by the controller, which IndicatorStep both reads and resets.
 */
#include "driving/extra_light_attach.h"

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
#include "platform/vehiclephysics/vehicle_scene_manager.h"
#include "platform/vehiclephysics/vehicle_settings.h"

namespace game {

namespace {
// The last part must match the name given to NewAudioSource in Start, or later indicators would
// not find the shared source and would each make another.
constexpr const char* kIndicatorSourcePath = "All Audio Sources/Indicator Sound AudioSource";
}

void ExtraLightAttach::Start() {
  carController = gameObject()->GetComponentInParent<eng::VehicleController>();
  light = gameObject()->GetComponent<eng::Light>();
  lensFlare = gameObject()->GetComponent<eng::LensFlare>();
  if (lensFlare && light) light->flare = nullptr;

  if (lightType == LightType::Indicator && carController) {
    eng::GameObject* tractor = carController->gameObject();
    // All indicator lights of a tractor tick through one source: the first
    // makes it, the others find it by its path.
    if (eng::Transform* t = tractor->transform()->Find(kIndicatorSourcePath)) {
      indicatorSound = t->gameObject()->GetComponent<eng::AudioSource>();
    } else {
      // Stays null when the mixer or its SFX group is missing; the source is then created without
      // a group.
      std::shared_ptr<eng::AudioMixerGroup> sfx;
      if (auto mixer = eng::Assets::Load<eng::AudioMixer>("Mixers/mainAudioMixer")) {
        auto groups = mixer->FindMatchingGroups("SFX");
        if (!groups.empty()) sfx = groups.front();
      }
      indicatorSound = eng::NewAudioSource(sfx, tractor, "Indicator Sound AudioSource", 1.f, 3.f, 1.f,
                                           eng::VehicleSettings::Instance().indicatorClip, false, false, false);
    }
  }

  if (carController) {
    for (eng::VehicleLight* lamp : carController->gameObject()->GetComponentsInChildren<eng::VehicleLight>(true)) {
      // These flags decide how much work this lamp takes on: a headlight covers high beam only
      // when the tractor has no such lamp, and a brake light doubles as a tail light only when
      // there is no park lamp.
      if (lamp->lightType == LightType::HighBeamHeadLight) highBeamLightFound = true;
      if (lamp->lightType == LightType::ParkLight) parkLightFound = true;
    }
  }
  CheckLensFlare();
}

void ExtraLightAttach::OnEnable() {
  // Creation runs before Start: the light may not be looked up yet.
  eng::Light* l = light ? light.get() : gameObject()->GetComponent<eng::Light>();
  // Starting dark makes the lamp fade in from zero each time it is enabled.
  if (l) l->intensity = 0.f;
}

// Each step fills in only what is missing, so a second call adds no second flare and keeps a flare
// asset that is already set.
void ExtraLightAttach::CheckLensFlare() {
  if (!lensFlare) lensFlare = gameObject()->GetComponent<eng::LensFlare>();
  if (!lensFlare) {
    auto* f = gameObject()->AddComponent<eng::LensFlare>();
    f->brightness = 0.f;
    f->color = {1.f, 1.f, 1.f, 1.f};
    f->fadeSpeed = 20.f;
    lensFlare = f;
  }
  if (!lensFlare->flare) lensFlare->flare = flare;
  if (!light) light = gameObject()->GetComponent<eng::Light>();
  if (light) light->flare = nullptr;
}

void ExtraLightAttach::Lighting(float input) {
  if (!light) return;
  // The share of the remaining gap closed this frame. At 60 frames per second and inertia 1 it is
  // 1/60 * 20 = 0.33, so a lamp going from 0 to 1 reads 0.33, then 0.56. The clamp stops a long
  // frame from overshooting the target.
  const float k = std::clamp(eng::Time::deltaTime() * inertia * 20.f, 0.f, 1.f);
  light->intensity += (input - light->intensity) * k;
}

void ExtraLightAttach::Lighting(float input, float range, float spotAngle) {
  Lighting(input);
  if (!light) return;
  // Range and cone switch at once; only the intensity is eased.
  light->range = range;
  light->spotAngle = spotAngle;
}

void ExtraLightAttach::Update() {
  // This comes before the controller check, so a lamp without a tractor still has its flare
  // updated.
  if (lensFlare) UpdateLensFlare();
  refreshTimer += eng::Time::deltaTime();
  eng::VehicleController* c = carController.get();
  if (!c) return;
  switch (lightType) {
    case LightType::HeadLight:
      Lighting(c->lowBeamHeadLightsOn ? 0.5f : 0.f, 50.f, 90.f);
      if (highBeamLightFound) break;
      if (!c->lowBeamHeadLightsOn && !c->highBeamHeadLightsOn) {
        Lighting(0.f);
      } else if (!c->highBeamHeadLightsOn) {
        // Low beam only: the lamp dips.
        Lighting(0.5f, 50.f, 90.f);
        transform()->SetLocalEulerAngles({10.f, 0.f, 0.f});
      } else {
        Lighting(0.5f, 100.f, 45.f);
        transform()->SetLocalEulerAngles({0.f, 0.f, 0.f});
      }
      break;
    case LightType::BrakeLight: {
      const bool braking = c->brakeInput >= 0.1f;
      float target;
      // With no park lamp and low beam on, this lamp glows at 0.25 and rises to 1 while braking.
      if (parkLightFound)
        target = braking ? 1.f : 0.f;
      else
        target = braking ? 1.f : (c->lowBeamHeadLightsOn ? 0.25f : 0.f);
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
      indicatorsOn = c->indicatorsOn;
      IndicatorStep();
      break;
    case LightType::External:
      break;
  }
}

// The blink timer belongs to the tractor, so every indicator on it, built
// in or on a part, blinks in step: on for the first half of each second.
void ExtraLightAttach::IndicatorStep() {
  eng::VehicleController* c = carController.get();
  // Sideways position in the tractor's own space, negative on the left. A lamp at x = -0.8 stays
  // dark for Right and blinks for Left; All matches neither side test below, so both sides blink.
  const float side = c->transform()->InverseTransformPoint(transform()->position()).x;
  if (indicatorsOn == eng::IndicatorsOn::Off) {
    Lighting(0.f);
    // Resetting here makes the next signal begin with its lit half.
    c->indicatorTimer = 0.f;
    return;
  }
  if ((indicatorsOn == eng::IndicatorsOn::Right && side < 0.f) ||
      (indicatorsOn == eng::IndicatorsOn::Left && side > 0.f)) {
    Lighting(0.f);
    return;
  }
  eng::AudioSource* tick = indicatorSound.get();
  if (c->indicatorTimer >= 0.5f) {
    Lighting(0.f);
    if (tick && tick->isPlaying()) tick->Stop();
  } else {
    Lighting(1.f);
    // The source is shared, so only the first lamp to get here in the opening 0.05 s starts the
    // tick; the others find it already playing.
    if (tick && !tick->isPlaying() && c->indicatorTimer <= 0.05f) tick->Play();
  }
  if (c->indicatorTimer >= 1.f) c->indicatorTimer = 0.f;
}

void ExtraLightAttach::UpdateLensFlare() {
  // At a refreshRate of 30 the flare is recomputed after more than 1/30 s. The floor of 1 keeps a
  // rate of zero from dividing by zero.
  if (refreshTimer <= 1.f / static_cast<float>(std::max(1, refreshRate))) return;
  refreshTimer = 0.f;
  if (!mainCamera) {
    // The driving camera the package's registry knows; the scene's main
    // camera (the garage's) where no tractor camera is registered.
    if (eng::VehicleSceneManager* m = eng::VehicleSceneManager::Instance())
      if (m->activePlayerCamera) mainCamera = m->activePlayerCamera->gameObject()->GetComponent<eng::Camera>();
    if (!mainCamera) mainCamera = eng::Camera::main();
    if (!mainCamera) return;
  }
  const eng::vec3 toCamera = mainCamera->transform()->position() - transform()->position();
  // The floor avoids dividing by zero when the camera sits exactly on the lamp.
  const float distance = std::max(glm::length(toCamera), 1e-4f);
  const float a = 4.f / distance;
  if (lightType == LightType::External) {
    // The same formula as below with the angle fixed at 1 degree, (300 - 3) / 300, so an external
    // lamp's flare does not depend on the viewing direction.
    finalFlareBrightness = a * flareBrightness * (297.f / 300.f) / 3.f;
  } else {
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const float cosTheta = std::clamp(glm::dot(transform()->forward(), toCamera / distance), -1.f, 1.f);
    const float theta = glm::degrees(std::acos(cosTheta));
    // From 4 units away a is 1; at 30 degrees off axis the angle factor is (300 - 90) / 300 = 0.7,
    // so a flareBrightness of 1.5 gives 1.5 * 0.7 / 3 = 0.35.
    if (theta != 0.f) finalFlareBrightness = a * flareBrightness * ((300.f - 3.f * theta) / 300.f) / 3.f;
  }
  lensFlare->brightness = finalFlareBrightness * (light ? light->intensity : 0.f);
}

}  // namespace game
