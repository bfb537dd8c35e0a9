// The panel's start-up, its frame update and its screen-level handlers
// (controls mode, pause, the way back, volumes, the steering-wheel size).
// The handlers that act on the tractor and the modify panel are in
// game_ui_manager_vehicle.cpp.

#include "driving/game_ui_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"
#include "platform/vehiclephysics/vehicle_settings.h"
#include "scenes/scene_ids.h"
#include "settings/tab_a.h"

namespace game {

namespace {
constexpr const char* kControlsModeKey = "VEHICLE_CONTROLS_MODE";
constexpr const char* kShowFpsKey = "Show_Fps_UI";
constexpr const char* kMusicKey = "Music_Volume";
constexpr const char* kSfxKey = "SFX_Volume";
constexpr const char* kSteeringScaleKey = "SteeringUIScale";

// Takes a slider value, not a mixer level; SetMixerVolume does the conversion. A mixer that failed
// to load is skipped.
void SetMixer(const std::shared_ptr<eng::AudioMixer>& mixer, const char* parameter, float value) {
  if (mixer) mixer->SetFloat(parameter, GameUIManager::SetMixerVolume(value));
}
}  // namespace

// Looked up afresh on each call, so the panel follows a change of the active tractor. Null when
// there is no scene manager or no registered vehicle.
eng::VehicleController* GameUIManager::car() const {
  eng::VehicleSceneManager* m = eng::VehicleSceneManager::Instance();
  return m ? m->activePlayerVehicle.get() : nullptr;
}

eng::VehicleCamera* GameUIManager::camera() const {
  eng::VehicleSceneManager* m = eng::VehicleSceneManager::Instance();
  return m ? m->activePlayerCamera.get() : nullptr;
}

void GameUIManager::SetText(eng::ui::Text* label, const std::string& text) {
  // Only a real change rebuilds the label's glyphs.
  if (label && label->text != text) label->text = text;
}

void GameUIManager::Awake() { audioMixer = eng::Assets::Load<eng::AudioMixer>("Mixers/mainAudioMixer"); }

void GameUIManager::Start() {
  // ChangeControlsMode must follow the read, because it is what copies the stored index into the
  // vehicle settings.
  controlsModeIndex = eng::PrefsStore::GetInt(kControlsModeKey, 0);
  ChangeControlsMode();
  // Only the exact value 1 shows the frame counter.
  if (fpsCounterText) fpsCounterText->gameObject()->SetActive(eng::PrefsStore::GetInt(kShowFpsKey, 0) == 1);
  if (musicSlider) {
    musicSlider->SetValue(eng::PrefsStore::GetFloat(kMusicKey, 1.f));
    // The mixer is set from the value the slider holds after SetValue rather than from the stored
    // number. Without a slider the mixer is left as it is.
    SetMixer(audioMixer, "MusicVolume", musicSlider->value());
  }
  if (sfxSlider) {
    sfxSlider->SetValue(eng::PrefsStore::GetFloat(kSfxKey, 1.f));
    SetMixer(audioMixer, "SfxVolume", sfxSlider->value());
  }
  if (pauseScreen) pauseScreen->SetActive(false);
  if (controlsTab) controlsTab->SetValue(controlsModeIndex);
  // Clamped on reading too, since the stored value may lie outside the usable range.
  float s = ClampSteeringUIScale(eng::PrefsStore::GetFloat(kSteeringScaleKey, kDefaultSteeringUIScale));
  if (steeringScaleSlider) steeringScaleSlider->SetValue(s);
  ApplySteeringUIScale(s);
  if (modifyPanel && modifyPanel->activeSelf()) modifyPanel->SetActive(false);
}

void GameUIManager::Update() {
  if (startEngineImage) {
    float t = eng::Time::time() * startEngineBtnFlashingSpeed;
    // A triangle wave that rises from 0 to 1 and falls back over two units of t: t = 0 gives 0,
    // 0.5 gives 0.5, 1 gives 1, 1.5 gives 0.5 and 2 gives 0 again. At flashing speed 1 the button
    // goes from colorA to colorB and back in two seconds.
    float p = std::clamp(1.f - std::abs(std::fmod(std::abs(t), 2.f) - 1.f), 0.f, 1.f);
    startEngineImage->color = colorA + (colorB - colorA) * p;
  }
  eng::VehicleController* c = car();
  // The pulse above runs without a tractor; the read-outs below need one and otherwise keep their
  // last state.
  if (!c) return;
  if (KMHNeedle) UpdateSpeedometer(*c);
  if (gearText) UpdateGearText(*c);
  if (wheelieRadialImg) wheelieRadialImg->fillAmount = c->wheelieTimer;
}

void GameUIManager::UpdateSpeedometer(eng::VehicleController& c) {
  const char* format = kmphdisplay;
  if (speedUnitMode == DistanceUnit::KMPH) {
    KMHNeedleRotation = c.speed * fakeSpeedMultiplier;
  } else {
    KMHNeedleRotation = c.speed * 0.62f;
    format = mphdisplay;
  }
  std::string text = format;
  // Both formats must contain "{0}": a failed find would make replace throw. With the default
  // multiplier a speed of 50 becomes "60" in km/h mode, and 100 becomes "62" in mph mode.
  text.replace(text.find("{0}"), 3, std::to_string(std::lround(KMHNeedleRotation)));
  SetText(speedText.get(), text);
  eng::vec3 e = KMHNeedle->localEulerAngles();
  // DeltaAngle compares around the full circle, so an angle read back as 300 counts as equal to
  // -60 and the needle is not written again for nothing.
  if (std::abs(eng::DeltaAngle(e.z, -KMHNeedleRotation)) > 1e-3f)
    KMHNeedle->SetLocalEulerAngles({e.x, e.y, -KMHNeedleRotation});
}

void GameUIManager::UpdateGearText(eng::VehicleController& c) {
  // Neutral and a running gear change win over the direction, so the read-out shows N between
  // gears. The gear index starts at 0, so index 0 is shown as "1"; any direction other than 1
  // shows R.
  if (c.NGear || c.changingGear)
    SetText(gearText.get(), "N");
  else if (c.direction == 1)
    SetText(gearText.get(), std::to_string(c.currentGear + 1));
  else
    SetText(gearText.get(), "R");
}

// --- controls mode ---------------------------------------------------------

void GameUIManager::ChangeControls(int index) {
  controlsModeIndex = index;
  ChangeControlsMode();
}

void GameUIManager::SwitchControls() {
  // Cycles through 0, 1, 2, 3 and back to 0; an index above 3 also returns to 0.
  controlsModeIndex = controlsModeIndex < 3 ? controlsModeIndex + 1 : 0;
  ChangeControlsMode();
}

void GameUIManager::ChangeControlsMode() {
  using MC = eng::VehicleSettings::MobileController;
  eng::VehicleSettings& s = eng::VehicleSettings::Instance();
  switch (controlsModeIndex) {
    case 0:
      s.mobileController = MC::SteeringWheel;
      break;
    case 1:
      s.mobileController = MC::TouchScreen;
      break;
    case 2:
      s.mobileController = MC::Gyro;
      break;
    case 3:
      s.mobileController = MC::Joystick;
      break;
    // An unknown index, for example from the stored preference, leaves the current layout in
    // force.
    default:
      break;
  }
}

// --- pause and leaving -------------------------------------------------------

bool GameUIManager::paused() const { return pauseScreen && pauseScreen->activeSelf(); }

void GameUIManager::PauseState(bool state) {
  // The screen's active state is what paused() reports, so it and the time scale have to change
  // together here.
  if (pauseScreen) pauseScreen->SetActive(state);
  // The controls row shows the layout in use, also after the in-game switch button changed it.
  if (state && controlsTab) controlsTab->SetValue(controlsModeIndex);
  eng::Time::SetTimeScale(state ? 0.f : 1.f);
}

void GameUIManager::GoToMainMenu() {
  // Pausing leaves the time scale at 0, so it is put back before the menu scene is requested.
  eng::Time::SetTimeScale(1.f);
  eng::Runtime::Current().scenes().LoadScene(kMenuScene);
  // Back in the menu the timed interstitials run again and the banner goes.
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->isShowTimedAd = true;
    ads->adTimer = 0;
    ads->DestroyBannerAd();
  }
}

// --- volumes and the wheel size ----------------------------------------------

float GameUIManager::SetMixerVolume(float value) {
  // Maps the slider's 0 to 1 linearly onto -80 to 0: 0.5 gives -40 and 1 gives 0. Negative values
  // end at -80 and values above 1 at 0.
  if (value < 0) return -80.f;
  return std::min(value, 1.f) * 80.f - 80.f;
}

void GameUIManager::OnMusicVolumeChange(float value) {
  eng::PrefsStore::SetFloat(kMusicKey, value);
  SetMixer(audioMixer, "MusicVolume", value);
}

void GameUIManager::OnSfxVolumeChange(float value) {
  eng::PrefsStore::SetFloat(kSfxKey, value);
  SetMixer(audioMixer, "SfxVolume", value);
}

float GameUIManager::ClampSteeringUIScale(float value) {
  // std::clamp passes NaN straight through, so non-finite values are replaced first. Finite ones
  // are limited: 0 becomes 150 and 1000 becomes 450.
  if (!std::isfinite(value)) return kDefaultSteeringUIScale;
  return std::clamp(value, kMinSteeringUIScale, kMaxSteeringUIScale);
}

void GameUIManager::OnSteeringUIScaleChange(float value) {
  float s = ClampSteeringUIScale(value);
  // The clamped size is stored, so the next start restores what was actually applied.
  eng::PrefsStore::SetFloat(kSteeringScaleKey, s);
  ApplySteeringUIScale(s);
}

void GameUIManager::ApplySteeringUIScale(float s) {
  if (!steeringWheelRect) return;
  // One number sets both offset and size, so the wheel moves away from its anchor as it grows: 250
  // places it at (250, 250) with a size delta of 250 by 250.
  steeringWheelRect->SetAnchoredPosition({s, s});
  steeringWheelRect->SetSizeDelta({s, s});
  // Copied from the wheel after it has been placed, so the order matters; without a wheel the side
  // brake is not moved either.
  if (sideBrakeRect) {
    sideBrakeRect->SetAnchoredPosition(steeringWheelRect->anchoredPosition());
    sideBrakeRect->SetSizeDelta(steeringWheelRect->sizeDelta());
  }
}

}  // namespace game
