#pragma once
// The driving panel of a gameplay scene. It works on whatever tractor the
// vehicle package's scene registry holds as the player's, and on that
// registry's driving camera. Every frame it pulses the start-engine button
// and refreshes the speedometer (needle and text), the gear read-out and
// the wheelie gauge; its public handlers are what the panel's buttons,
// toggles, sliders, scrollbars and tab rows call: engine, horn, wheelie,
// gears and the manual lever, transmission and drivetrain, the assists,
// lights and indicators, camera, the controls mode, pause and the way back
// to the garage, the music and effects volumes, the steering-wheel size and
// the live-tuning "modify" panel. No other game code calls them.
//
// Every reference is optional: a missing one is skipped, and with no
// tractor registered the handlers that act on it do nothing. StartEngine
// hides the object its component sits on, so the start button carries an
// instance of its own (only `startEngineImage` set) and the panel's main
// instance never hides itself.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class AudioMixer;
class GameObject;
class Rigidbody;
class Transform;
class VehicleCamera;
class VehicleController;
}  // namespace eng

namespace eng::ui {
class Image;
class RectTransform;
class Scrollbar;
class Slider;
class Text;
class Toggle;
}  // namespace eng::ui

namespace game {

class TAB_A;

enum class DistanceUnit { KMPH = 0, MPH = 1 };

class GameUIManager final : public eng::Component {
 public:
  static constexpr const char* kmphdisplay = "{0}\n<size=70%>KM/H";
  static constexpr const char* mphdisplay = "{0}\n<size=70%>M/H";
  // A usable steering-wheel size in canvas units: a stored size outside
  // it (0, negative, or one that would cover the screen) is clamped.
  static constexpr float kMinSteeringUIScale = 150.f;
  static constexpr float kMaxSteeringUIScale = 450.f;
  static constexpr float kDefaultSteeringUIScale = 250.f;

  eng::Ref<eng::GameObject> pauseScreen;
  eng::Ref<TAB_A> controlsTab;
  eng::Ref<eng::ui::Text> fpsCounterText;
  DistanceUnit speedUnitMode = DistanceUnit::KMPH;
  float fakeSpeedMultiplier = 1.2f;  // shown km/h per real km/h
  eng::Ref<eng::ui::Text> speedText;
  eng::Ref<eng::ui::Text> gearText;
  eng::Ref<eng::Transform> KMHNeedle;  // turned about its local Z, one degree per unit shown
  float KMHNeedleRotation = 0;         // last speed shown
  int controlsModeIndex = 0;           // 0 steering wheel, 1 touch buttons, 2 tilt, 3 joystick
  std::shared_ptr<eng::AudioMixer> audioMixer;
  eng::Ref<eng::ui::Slider> sfxSlider, musicSlider;
  eng::Ref<eng::ui::Image> startEngineImage;
  float startEngineBtnFlashingSpeed = 1.f;
  eng::vec4 colorA{1, 1, 1, 0.5f}, colorB{0, 1, 0, 0.5f};
  eng::Ref<eng::GameObject> modifyPanel;
  eng::Ref<eng::ui::Toggle> adaptiveCameraToggle;
  eng::Ref<eng::ui::Scrollbar> highLowScroll;  // its handler is on the driving buttons
  eng::Ref<eng::GameObject> gearSemiAuto, gearManual;
  int transmissionIndex = 0, driveTrainIndex = 0;
  eng::Ref<eng::ui::Text> cameraDistanceText, cameraHeightText;
  eng::Ref<eng::ui::Slider> cameraDistanceSlider, cameraHeightSlider;
  float baseMaxSpeed = 0;      // km/h, latched on the first opening of the modify panel
  float defalutComZ = 0.119f;  // metres, the centre of mass's rest Z
  eng::Ref<eng::ui::Text> speedLimitText;
  eng::Ref<eng::ui::Slider> speedLimitSlider;  // a fraction of the base top speed
  eng::Ref<eng::ui::Text> comText;
  eng::Ref<eng::ui::Slider> comSlider;
  float vehicleRotateAngle = 0;  // not used by code
  eng::Ref<eng::ui::RectTransform> steeringWheelRect;
  eng::Ref<eng::ui::RectTransform> sideBrakeRect;  // follows the wheel's placement
  eng::Ref<eng::ui::Slider> steeringScaleSlider;
  eng::Ref<eng::ui::Image> wheelieRadialImg;
  eng::Ref<eng::ui::Scrollbar> gearSlider;  // manual lever, 0..1
  int gearDirection = 0;                    // last lever band 0..2

  // --- handlers ---
  void StartEngine();
  void DoHorn();
  void StartWheelie();
  void StopWheelie();
  void GearUp();
  void GearDown();
  void ChangeGear();
  void TransmissionMode(int index);
  void DriveTrainMode(int index);
  void ABS_Assist();
  void ESP_Assist();
  void TCS_Assist();
  void SH_Assist();
  void Headlights();
  void LeftIndicator();
  void RightIndicator();
  void HazardLights();
  void ChangeCamera();
  void ChangeControls(int index);
  void SwitchControls();
  void PauseState(bool state);
  void GoToMainMenu();
  void OnMusicVolumeChange(float value);
  void OnSfxVolumeChange(float value);
  void OnSteeringUIScaleChange(float value);
  void OnModifyState();
  void CameraDistance(float value);
  void CameraHeight(float value);
  void AdaptiveCameraState(bool state);
  void ChangeSpeedLimit(float value);
  void ChangeCOMPos(float value);
  void ResetCOM_Vehicle();

  // --- internals, public for tests and the keyboard shortcuts ---
  void ChangeControlsMode();
  static float SetMixerVolume(float value);
  // Moves a body about a point without breaking its physics (kinematic moves).
  static void rotateRigidBodyAroundPointBy(eng::Rigidbody* body, eng::vec3 origin, eng::vec3 axis, float angle);
  static float ClampSteeringUIScale(float value);
  bool paused() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::VehicleController* car() const;
  eng::VehicleCamera* camera() const;
  void ApplySteeringUIScale(float s);
  void SetText(eng::ui::Text* label, const std::string& text);
  void UpdateSpeedometer(eng::VehicleController& c);
  void UpdateGearText(eng::VehicleController& c);
};

}  // namespace game
