// The pull, the countdown, the wheelie poses and the controls of the match.

#include "tochan/tochan_game_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/render_settings.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/drive_button.h"
#include "platform/vehiclephysics/exhaust_effect.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "tochan/tochan_mode_ui.h"

namespace game {

namespace {
constexpr float kHeatRise = 3.5f;      // per second while the player pulls above idle
constexpr float kHeatFall = 6.5f;      // per second otherwise
constexpr float kCheerDistance = 5.f;  // metres the rig has to move before the crowd cheers

void ShowCountdown(const char* text) {
  TochanModeUI* ui = TochanModeUI::Instance();
  if (!ui) return;
  if (ui->countdownPanel && !ui->countdownPanel->activeSelf()) ui->countdownPanel->SetActive(true);
  if (ui->countdownText) ui->countdownText->text = text;
}

void HideCountdown() {
  TochanModeUI* ui = TochanModeUI::Instance();
  if (ui && ui->countdownPanel) ui->countdownPanel->SetActive(false);
}
}  // namespace

float TochanGameManager::Pitch(const EngineModificationItem& item, float throttle01) {
  return item.minPitch + std::clamp(throttle01, 0.f, 1.f) * (item.maxPitch - item.minPitch);
}

void TochanGameManager::SetEngineHeat(float heat) {
  engineHeat = heat;
  if (engineHeatSlider) engineHeatSlider->SetValue(engineHeat);
}

// ---- The pull ----------------------------------------------------------------

void TochanGameManager::Update() {
  if (isGameOver) return;
  const float dt = eng::Time::deltaTime();

  // 1. The tractor's own throttle follows the previous frame's pull (so its
  //    revs and smoke rise with it); idle reads as no throttle.
  if (playerController) playerController->gasInput = playerInput - minPlayerInput;
  // 2-3. This frame's pull and the engine note from the raw throttle.
  playerInput = std::clamp(sliderGasInput, minPlayerInput, 1.f);
  if (playerEngineSound) playerEngineSound->SetPitch(Pitch(playerEngineItem, sliderGasInput));
  // 4. An overheated engine only idles.
  if (engineHeat > kHeatLimit) playerInput = minPlayerInput;
  // 5. Both pulls move the rig.
  if (eng::Transform* rig = transform()) {
    eng::vec3 p = rig->position();
    p.z += playerSpeed * playerInput * dt - enemySpeed * dt;
    rig->SetPosition(p);
  }
  // 6. Wheels.
  RotateWheel(playerController.get(), playerWheelRotation * playerInput);
  RotateWheel(enemyController.get(), -enemyWheelRotation);
  // 7. Heat.
  const float heat = engineHeat + (playerInput > minPlayerInput ? dt * kHeatRise : -dt * kHeatFall);
  SetEngineHeat(std::clamp(heat, 0.f, kHeatMax));
  // 8. The crowd cheers while the rig is well off the middle.
  if (vehicleRoot_SpawnTrans && crowdCheerAudioSource) {
    const float z = vehicleRoot_SpawnTrans->position().z;
    if ((z > kCheerDistance || z < -kCheerDistance) && !crowdCheerAudioSource->isPlaying())
      crowdCheerAudioSource->PlayOneShot(crowdCheerSfx);
  }
  // 9. The throttle read now takes effect from the next frame.
  GetInput();
  // 10. Constant full smoke from both tractors.
  SmokeAll(playerExhaust);
  SmokeAll(enemyExhaust);
}

void TochanGameManager::LateUpdate() {
  if (isGameOver) return;
  const float dt = eng::Time::deltaTime();
  enemyWheeliMul = std::clamp(enemyWheeliMul + 2.f * dt, 0.f, 1.f);
  if (enemyController) enemyController->Wheelie(enemyWheeliMul * -enemyWheelieAngle);
  wheelieMul += playerInput > minPlayerInput ? dt * 2.f : dt * -4.f;
  wheelieMul = std::clamp(wheelieMul, minPlayerInput, 1.f);
  if (playerController) playerController->Wheelie(wheelieMul * -playerWheelieAngle);
}

void TochanGameManager::SmokeAll(std::vector<eng::Ref<eng::ExhaustEffect>>& exhausts) {
  for (auto& e : exhausts)
    if (e) e->SmokeTochan();
}

void TochanGameManager::RotateWheel(eng::VehicleController* controller, float angle) {
  if (!controller) return;
  const float step = eng::Time::deltaTime() * angle;
  for (const eng::Ref<eng::Transform>* wheel :
       {&controller->RearLeftWheelTransform, &controller->RearRightWheelTransform, &controller->FrontLeftWheelTransform,
        &controller->FrontRightWheelTransform})
    if (*wheel) (*wheel)->Rotate(eng::vec3(step, 0.f, 0.f), eng::Space::Self);
}

// ---- Round flow ----------------------------------------------------------------

void TochanGameManager::ResetGameState() {
  enemyWheeliMul = 0.f;
  if (enemyController) enemyController->Wheelie(0.f);
  wheelieMul = 0.f;
  if (playerController) playerController->Wheelie(0.f);
  SetEngineHeat(0.f);
  if (playerEngineSound) playerEngineSound->SetPitch(Pitch(playerEngineItem, sliderGasInput));
  if (enemyEngineSound) enemyEngineSound->SetPitch(enemyEngineItem.minPitch);
  ResetRoundItems();
}

void TochanGameManager::ResetPlayerPos() {
  eng::vec3 p = transform()->position();
  p.z = 0.f;
  transform()->SetPosition(p);
}

void TochanGameManager::ResetRoundItems() {
  if (crowdCheerAudioSource) crowdCheerAudioSource->Stop();
}

eng::Routine TochanGameManager::CountdownEnumerator() {
  isGameOver = true;
  ResetGameState();
  ShowCountdown("3");
  co_await eng::WaitForSeconds{1.f};
  ShowCountdown("2");
  if (countDownAudioSource) countDownAudioSource->PlayOneShot(countDownSfx);
  co_await eng::WaitForSeconds{1.f};
  ShowCountdown("1");
  if (countDownAudioSource) countDownAudioSource->PlayOneShot(countDownSfx);
  co_await eng::WaitForSeconds{1.f};
  ShowCountdown("GO");
  if (countDownAudioSource) countDownAudioSource->PlayOneShot(countDownGoSfx);
  co_await eng::WaitForSeconds{1.f};
  HideCountdown();
  if (enemyEngineSound) enemyEngineSound->SetPitch(enemyEngineItem.maxPitch);
  isGameOver = false;
}

void TochanGameManager::DoCountdown() {
  // One countdown at a time: a second start (a double tap on continue)
  // restarts it rather than running two clocks over one panel.
  if (eng::IsRunning(countdown_)) StopRoutine(countdown_);
  countdown_ = StartRoutine(CountdownEnumerator());
}

// ---- Controls --------------------------------------------------------------------

void TochanGameManager::ChangeControls(int index) {
  if (index != 0 && index != 1) return;
  if (gradualGasButton) gradualGasButton->SetActive(index == 0);
  if (gradualGasLongButton) gradualGasLongButton->SetActive(index == 1);
}

float TochanGameManager::GetInput(const eng::DriveButton* button) { return button ? button->input : 0.f; }

void TochanGameManager::GetInput() {
  sliderGasInput = GetInput(gradualGasButton.get()) + GetInput(gradualGasLongButton.get());
}

void TochanGameManager::OnFrameRateSliderChange(float value) {
  eng::QualitySettings::targetFrameRate = static_cast<int>(std::trunc(value));
}

}  // namespace game
