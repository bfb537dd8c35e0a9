/*
 * Simulates an ads SDK that answers late and from its own thread. Requests wait in a timed list
 * until the frame clock reaches them, then run on the SDK thread, and what they queue in
 * toMainThread is drained at the start of a later InputPhase. A mutex guards settings,
 * configuration and random draws. The timed list has no lock, so After and Tick must be called
 * from the same thread. MobileAds is a static front that forwards to the current runtime's AdsSdk.
 */
#include "platform/ads/ads_sdk.h"

#include <algorithm>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/consent_sdk.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace eng::ads {
namespace {
// Seed 0 means no fixed seed: the value then comes from the random device and the salt is ignored.
uint32_t SeedOf(uint32_t seed, uint32_t salt) { return seed ? seed + salt : std::random_device{}(); }
}  // namespace

SdkCore::SdkCore() : fillRandom_(SeedOf(0, 0)), showRandom_(SeedOf(0, 1)) {}

SdkCore::~SdkCore() {
  // Stop the thread before the members its tasks use go away.
  thread.Stop();
  // Cleared after the stop, so no running task can queue another callback behind it.
  toMainThread.Clear();
  timed_.clear();
}

void SdkCore::SetSettings(const SimulatedAdsSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
  // Seed 0 leaves both generators where they are; any other seed restarts both, which makes a run
  // repeatable.
  if (settings.seed) {
    fillRandom_.seed(settings.seed);
    showRandom_.seed(settings.seed + 1);
  }
}

SimulatedAdsSettings SdkCore::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void SdkCore::SetRequestConfiguration(const RequestConfiguration& config) {
  std::lock_guard lock(mutex_);
  config_ = config;
}

RequestConfiguration SdkCore::requestConfiguration() const {
  std::lock_guard lock(mutex_);
  return config_;
}

// Rates at or beyond the ends are answered without using up a random number. At 0.25, a draw of
// 0.2 fills and 0.3 does not.
bool SdkCore::DrawFill() {
  std::lock_guard lock(mutex_);
  if (settings_.fillRate >= 1.f) return true;
  if (settings_.fillRate <= 0.f) return false;
  return std::uniform_real_distribution<float>(0.f, 1.f)(fillRandom_) < settings_.fillRate;
}

// Draws from its own generator, so show attempts don't shift the sequence of fills.
bool SdkCore::DrawShowFailure() {
  std::lock_guard lock(mutex_);
  if (settings_.showFailureRate <= 0.f) return false;
  if (settings_.showFailureRate >= 1.f) return true;
  return std::uniform_real_distribution<float>(0.f, 1.f)(showRandom_) < settings_.showFailureRate;
}

std::string SdkCore::NextResponseId() { return "sim-" + std::to_string(++responses_); }

// A delay of zero or less still waits for the next Tick. The running number keeps tasks with equal
// due times in the order they were added.
void SdkCore::After(float delaySeconds, std::function<void()> task) {
  timed_.push_back({clock_ + std::max(0.f, delaySeconds), timedOrder_++, std::move(task)});
}

void SdkCore::Tick(float unscaledDt) {
  clock_ += unscaledDt;
  if (timed_.empty()) return;
  std::vector<Timed> due;
  for (auto it = timed_.begin(); it != timed_.end();) {
    if (it->due <= clock_) {
      due.push_back(std::move(*it));
      it = timed_.erase(it);
    } else {
      ++it;
    }
  }
  // One long frame can release several tasks at once; sorting posts one due at 1.0 before one due
  // at 1.2, whichever was added first.
  std::sort(due.begin(), due.end(),
            [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Timed& t : due) thread.Post(0, std::move(t.task));
}

AdsSdk::AdsSdk() : core_(std::make_shared<SdkCore>()), overlay_(std::make_unique<AdOverlay>()) {}

AdsSdk::~AdsSdk() {
  // The core is shared and may outlive this object, so the thread is stopped here and not left to
  // the core's destructor.
  core_->thread.Stop();
  core_->toMainThread.Clear();
}

AdsSdk* AdsSdk::Current() { return Runtime::HasCurrent() ? Runtime::Current().GetSystem<AdsSdk>() : nullptr; }

void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  SdkCore* core = core_.get();
  // The callback runs on the SDK thread, half the set latency later. The raw pointer holds because
  // the thread is stopped before the core goes away.
  core->After(core->settings().latencySeconds * 0.5f, [core, onComplete] {
    core->MarkInitialized();
    InitializationStatus status;
    status.adapterReady["Simulated test ads"] = true;
    if (onComplete) onComplete(status);
  });
  // Loads asked for after this call are served even before the answer, as on the phones.
  core->MarkInitialized();
}

void AdsSdk::InputPhase() {
  // What the SDK thread handed back first; then the requests that fell due
  // go to it, to be answered from the next frame on.
  core_->toMainThread.Drain();
  // Unscaled time keeps requests and the close countdown moving while game time is slowed or
  // paused.
  core_->Tick(Time::unscaledDeltaTime());
  overlay_->Tick(Time::unscaledDeltaTime());
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& config) {
  if (AdsSdk* sdk = AdsSdk::Current()) sdk->SetRequestConfiguration(config);
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
  AdsSdk* sdk = AdsSdk::Current();
  return sdk ? sdk->GetRequestConfiguration() : RequestConfiguration{};
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  if (AdsSdk* sdk = AdsSdk::Current()) {
    sdk->Initialize(std::move(onComplete));
  } else {
    Log::Error("ads: no ads SDK in this runtime; nothing to initialise");
  }
}

void InstallSimulatedSdks(Runtime& runtime) {
  runtime.AddSystem<AdsSdk>();
  runtime.AddSystem<ConsentSdk>();
}

}  // namespace eng::ads
