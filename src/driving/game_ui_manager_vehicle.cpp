// The panel's handlers that act on the registered tractor and its camera:
// engine, horn, wheelie, gears and the manual lever, transmission and
// drivetrain, assists, lights and indicators, and the modify panel.

#include <cmath>
#include <cstdio>

#include "driving/game_ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/vehicle_camera.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_scene_manager.h"
#include "platform/vehiclephysics/vehicle_settings.h"

namespace game {

namespace {
// The cast drops the fraction, so 59.9 is shown as 59KM/H.
std::string SpeedLimitLabel(float kmh) { return "Speed Limit : " + std::to_string(static_cast<int>(kmh)) + "KM/H"; }

std::string WeightShiftLabel(float value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Vehicle Body Weight Shift: %.2f", value);
  return buf;
}
}  // namespace

// The panel's object is hidden even when no tractor is registered; only the engine call depends on
// car().
void GameUIManager::StartEngine() {
  if (eng::VehicleController* c = car()) c->KillOrStartEngine();
  gameObject()->SetActive(false);
}

void GameUIManager::DoHorn() {
  if (eng::VehicleController* c = car()) c->Horn();
}

void GameUIManager::StartWheelie() {
  if (eng::VehicleController* c = car()) c->StartWheelie();
}

void GameUIManager::StopWheelie() {
  if (eng::VehicleController* c = car()) c->StopWheelie();
}

void GameUIManager::GearUp() {
  if (eng::VehicleController* c = car()) c->GearShiftUp();
}

void GameUIManager::GearDown() {
  if (eng::VehicleController* c = car()) c->GearShiftDown();
}

// Acts only when the lever position changes, so a slider moving within one position starts no new
// gear change. Without a tractor gearDirection is left alone, and the same position can still take
// effect later.
void GameUIManager::ChangeGear() {
  eng::VehicleController* c = car();
  if (!c || !gearSlider) return;
  // Rounding up leaves position 0 to a slider at 0: 0.3 and 0.5 give 1, and 0.6 gives 2.
  int p = static_cast<int>(std::ceil(2.f * gearSlider->value()));
  if (p == gearDirection) return;
  gearDirection = p;
  c->semiAutomaticGear = true;
  if (p == 2) {
    c->StartGearChange(-1);
    c->NGear = false;
  } else if (p == 1) {
    c->NGear = true;
  } else if (p == 0) {
    c->StartGearChange(0);
    c->NGear = false;
  }
}

// automaticGear and autoReverse belong to the shared VehicleSettings, semiAutomaticGear to the
// tractor. Index 0 sets the first two, 1 sets only the last, and 2 clears all three. Another index
// is remembered in transmissionIndex but changes nothing else.
void GameUIManager::TransmissionMode(int index) {
  transmissionIndex = index;
  if (index < 0 || index > 2) return;
  eng::VehicleSettings& s = eng::VehicleSettings::Instance();
  s.automaticGear = index == 0;
  s.autoReverse = index == 0;
  if (eng::VehicleController* c = car()) c->semiAutomaticGear = index == 1;
  if (gearSemiAuto) gearSemiAuto->SetActive(index == 1);
  if (gearManual) gearManual->SetActive(index == 2);
}

// The choice is stored before the tractor is looked up, so it is kept even when there is none; an
// index outside 0 to 2 leaves wheelType as it was.
void GameUIManager::DriveTrainMode(int index) {
  driveTrainIndex = index;
  eng::VehicleController* c = car();
  if (!c) return;
  switch (index) {
    case 0:
      c->wheelType = eng::WheelType::RWD;
      break;
    case 1:
      c->wheelType = eng::WheelType::FWD;
      break;
    case 2:
      c->wheelType = eng::WheelType::AWD;
      break;
    default:
      break;
  }
}

void GameUIManager::ABS_Assist() {
  if (eng::VehicleController* c = car()) c->ABS = !c->ABS;
}
void GameUIManager::ESP_Assist() {
  if (eng::VehicleController* c = car()) c->ESP = !c->ESP;
}
void GameUIManager::TCS_Assist() {
  if (eng::VehicleController* c = car()) c->TCS = !c->TCS;
}
void GameUIManager::SH_Assist() {
  if (eng::VehicleController* c = car()) c->steeringHelper = !c->steeringHelper;
}

void GameUIManager::Headlights() {
  eng::VehicleController* c = car();
  if (!c) return;
  // Successive presses go from off to low beam, then low and high together, then both off.
  if (!c->lowBeamHeadLightsOn) {
    c->lowBeamHeadLightsOn = true;
  } else if (!c->highBeamHeadLightsOn) {
    c->highBeamHeadLightsOn = true;
  } else {
    c->lowBeamHeadLightsOn = c->highBeamHeadLightsOn = false;
  }
}

namespace {
void ToggleIndicators(eng::VehicleController* c, eng::IndicatorsOn state) {
  // Pressing the active state again turns it off; another state replaces it directly, so right
  // pressed during left gives right.
  if (c) c->indicatorsOn = c->indicatorsOn == state ? eng::IndicatorsOn::Off : state;
}
}  // namespace

void GameUIManager::LeftIndicator() { ToggleIndicators(car(), eng::IndicatorsOn::Left); }
void GameUIManager::RightIndicator() { ToggleIndicators(car(), eng::IndicatorsOn::Right); }
void GameUIManager::HazardLights() { ToggleIndicators(car(), eng::IndicatorsOn::All); }

void GameUIManager::ChangeCamera() {
  if (eng::VehicleSceneManager* m = eng::VehicleSceneManager::Instance()) m->ChangeCamera();
}

// --- modify panel --------------------------------------------------------------

void GameUIManager::OnModifyState() {
  if (!modifyPanel) return;
  bool shown = !modifyPanel->activeSelf();
  modifyPanel->SetActive(shown);
  if (!shown) return;
  eng::VehicleController* c = car();
  // Taken once and then kept, because ChangeSpeedLimit() scales maxspeed itself: with a base of 80
  // a slider at 0.5 makes maxspeed 40, and taking that as the new base would make the next 0.5
  // give 20.
  if (c && baseMaxSpeed <= 0) baseMaxSpeed = c->orgMaxSpeed > 0 ? c->orgMaxSpeed : c->maxspeed;
  if (eng::VehicleCamera* cam = camera()) {
    if (cameraDistanceSlider) cameraDistanceSlider->SetValue(cam->TPSDistance);
    if (cameraHeightSlider) cameraHeightSlider->SetValue(cam->TPSHeight);
    if (adaptiveCameraToggle) adaptiveCameraToggle->SetIsOn(cam->adaptiveCamera);
  }
  if (c && speedLimitText) speedLimitText->text = SpeedLimitLabel(fakeSpeedMultiplier * c->maxspeed);
}

void GameUIManager::CameraDistance(float value) {
  if (eng::VehicleCamera* cam = camera()) cam->TPSDistance = value;
}

void GameUIManager::CameraHeight(float value) {
  if (eng::VehicleCamera* cam = camera()) cam->TPSHeight = value;
}

void GameUIManager::AdaptiveCameraState(bool state) {
  if (eng::VehicleCamera* cam = camera()) cam->adaptiveCamera = state;
}

// value is a fraction of baseMaxSpeed, and fakeSpeedMultiplier affects only the label: base 80,
// value 0.5 and multiplier 2 show 80KM/H while maxspeed becomes 40.
void GameUIManager::ChangeSpeedLimit(float value) {
  if (speedLimitText) speedLimitText->text = SpeedLimitLabel(fakeSpeedMultiplier * value * baseMaxSpeed);
  if (eng::VehicleController* c = car()) c->maxspeed = baseMaxSpeed * value;
  if (highLowScroll) highLowScroll->SetValue(0.f);
}

void GameUIManager::ChangeCOMPos(float value) {
  if (comText) comText->text = WeightShiftLabel(value);
  if (eng::VehicleController* c = car())
    if (c->COM) {
      eng::vec3 p = c->COM->localPosition();
      // Offset from defalutComZ and not from the current position, so repeated calls do not add
      // up; with a default of 0.1, a value of 0.3 gives z = -0.2.
      c->COM->SetLocalPosition({p.x, p.y, defalutComZ - value});
    }
  if (adaptiveCameraToggle) adaptiveCameraToggle->SetIsOn(false);
}

void GameUIManager::ResetCOM_Vehicle() {
  if (comSlider) comSlider->SetValue(0.f);
  if (comText) comText->text = WeightShiftLabel(comSlider ? comSlider->value() : 0.f);
  // Comes last so the toggle ends on even if the slider's change has run ChangeCOMPos(), which
  // switches it off.
  if (adaptiveCameraToggle) adaptiveCameraToggle->SetIsOn(true);
}

void GameUIManager::rotateRigidBodyAroundPointBy(eng::Rigidbody* body, eng::vec3 origin, eng::vec3 axis, float angle) {
  if (!body) return;
  eng::quat q = eng::AngleAxis(angle, axis);
  // Turns the offset from origin, so the distance to it stays the same: a half turn about the up
  // axis takes a body 2 units in front of origin to 2 units behind it.
  body->MovePosition(origin + q * (body->position() - origin));
  body->MoveRotation(body->rotation() * q);
}

}  // namespace game
