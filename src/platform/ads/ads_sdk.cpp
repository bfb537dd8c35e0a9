#include "platform/ads/ads_sdk.h"

#include "platform/ads/ad_overlay.h"
#include "platform/ads/consent_sdk.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace eng::ads {
namespace {
uint32_t SeedOf(uint32_t seed, uint32_t salt) { return seed ? seed + salt : std::random_device{}(); }
}  // namespace

SdkCore::SdkCore() : fillRandom_(SeedOf(0, 0)), showRandom_(SeedOf(0, 1)) {}

SdkCore::~SdkCore() {
  // Stop the thread before the members its tasks use go away.
  thread.Stop();
  toMainThread.Clear();
}

void SdkCore::SetSettings(const SimulatedAdsSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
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

bool SdkCore::DrawFill() {
  std::lock_guard lock(mutex_);
  if (settings_.fillRate >= 1.f) return true;
  if (settings_.fillRate <= 0.f) return false;
  return std::uniform_real_distribution<float>(0.f, 1.f)(fillRandom_) < settings_.fillRate;
}

bool SdkCore::DrawShowFailure() {
  std::lock_guard lock(mutex_);
  if (settings_.showFailureRate <= 0.f) return false;
  if (settings_.showFailureRate >= 1.f) return true;
  return std::uniform_real_distribution<float>(0.f, 1.f)(showRandom_) < settings_.showFailureRate;
}

std::string SdkCore::NextResponseId() { return "sim-" + std::to_string(++responses_); }

AdsSdk::AdsSdk() : core_(std::make_shared<SdkCore>()), overlay_(std::make_unique<AdOverlay>()) {}

AdsSdk::~AdsSdk() {
  core_->thread.Stop();
  core_->toMainThread.Clear();
}

AdsSdk* AdsSdk::Current() { return Runtime::HasCurrent() ? Runtime::Current().GetSystem<AdsSdk>() : nullptr; }

void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  SdkCore* core = core_.get();
  core->thread.Post(core->settings().latencySeconds * 0.5f, [core, onComplete] {
    core->MarkInitialized();
    InitializationStatus status;
    status.adapterReady["Simulated test ads"] = true;
    if (onComplete) onComplete(status);
  });
  // Loads asked for after this call are served even before the answer, as on the phones.
  core->MarkInitialized();
}

void AdsSdk::InputPhase() {
  core_->toMainThread.Drain();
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
