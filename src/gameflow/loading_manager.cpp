/*
 * Update turns the spinner while the LoadLevel routine, started by Start, polls the scene load and
 * copies its progress to the label and the bar. The target comes from GlobalManager, so
 * gameScenebuildIndex has to be set before this screen starts.
 */
#include "gameflow/loading_manager.h"

#include "ads/ads_manager.h"
#include "gameflow/global_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

std::string LoadingManager::PercentLabel(float progress) {
  // The cast drops the fraction: 0.579 shows "57%", and "100%" appears only once the progress
  // reaches 1.
  float q = progress * 100.f;
  return std::to_string(static_cast<int>(q)) + "%";
}

void LoadingManager::Start() {
  ShowTip();
  StartRoutine(LoadLevel());
}

void LoadingManager::ShowTip() {
  if (!tipText || tips.empty()) return;
  // Relies on the upper bound being excluded: with 5 tips the index must stay within 0 to 4.
  int i = eng::Random::Range(0, static_cast<int>(tips.size()));
  tipText->text = tips[static_cast<size_t>(i)];
}

void LoadingManager::Update() {
  t += eng::Time::deltaTime() * spinSpeed;
  if (SpinnerImg) SpinnerImg->transform()->SetLocalEulerAngles({0, 0, -t});
}

eng::Routine LoadingManager::LoadLevel() {
  int target = 0;
  if (GlobalManager* run = GlobalManager::Instance()) {
    target = run->gameScenebuildIndex;
  } else {
    // The run state is made before the first scene; without it there is no
    // choice to honour, and the menu is the one safe place to go.
    eng::Log::Error("LoadingManager: there is no run state; loading the menu");
  }
  auto op = eng::Runtime::Current().scenes().LoadSceneAsync(target);
  while (!op->isDone()) {
    float q = op->progress() * 100.f;
    if (loadingText) loadingText->text = PercentLabel(op->progress());
    if (loadingSlider) loadingSlider->SetValue(q);
    // Gives the frame back between polls; without it the loop would hold up drawing and the
    // spinner until the load ended.
    co_await eng::NextFrame{};
  }
}

void LoadingManager::LoadAd() {
  GlobalManager* run = GlobalManager::Instance();
  if (!run || run->gameplayMode != 0) return;
  if (AdsManager* ads = AdsManager::Instance()) ads->LoadBannerAd();
}

}  // namespace game
