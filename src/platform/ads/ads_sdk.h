#pragma once
// The simulated mobile ads SDK. There is no ads network behind it: it
// answers loads after a set latency with a set fill rate, shows test
// interstitials as a full-screen overlay and test banners at the edge of
// the screen, both drawn by the game's own UI renderer and clearly marked
// as test ads. Nothing goes to the network.
//
// Like a real SDK it answers loads, initialisation and full-screen events
// on its own thread (SdkThread); callers that touch main-thread state from
// those callbacks must hand the work over (PostToMainThread).
//
// One AdsSdk is an engine system of the runtime (InstallSimulatedSdks);
// MobileAds, InterstitialAd and BannerView reach it through Current().

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/ads/sdk_thread.h"
#include "platform/core/runtime.h"

namespace eng::ads {

class AdOverlay;

// How the simulated network behaves; the build settings set these, tests
// change them to make loads or shows fail.
struct SimulatedAdsSettings {
  float latencySeconds = 0.5f;          // until a load or initialisation answers
  float fillRate = 1.f;                 // 0..1: share of loads that get an ad
  float showFailureRate = 0.f;          // 0..1: share of shows that fail to present
  float closeButtonDelaySeconds = 2.f;  // real seconds before an interstitial can be closed
  uint32_t seed = 0;                    // 0: a different sequence every run
};

struct InitializationStatus {
  std::map<std::string, bool> adapterReady;  // ad source -> ready
};

// The part of the SDK that its thread and the ads the game holds share.
class SdkCore {
 public:
  SdkCore();
  ~SdkCore();

  SdkThread thread;
  MainThreadQueue toMainThread;

  void SetSettings(const SimulatedAdsSettings& settings);
  SimulatedAdsSettings settings() const;
  void SetRequestConfiguration(const RequestConfiguration& config);
  RequestConfiguration requestConfiguration() const;
  bool initialized() const { return initialized_.load(); }
  void MarkInitialized() { initialized_.store(true); }

  // SDK thread only: whether this load gets an ad.
  bool DrawFill();
  // Main thread only: whether this show fails to present.
  bool DrawShowFailure();
  // A new response id ("sim-1", "sim-2", ...); any thread.
  std::string NextResponseId();

  // Main thread: runs `task` on the SDK thread once `delaySeconds` of the
  // game's unscaled clock have passed. The network's latency follows the
  // frames' clock rather than the wall clock, so a run without a window
  // (which steps frames faster than real time) meets its ads at the same
  // moments of play every time, as a windowed run does.
  void After(float delaySeconds, std::function<void()> task);
  // Main thread, once per frame: advances that clock and hands what fell due
  // to the SDK thread.
  void Tick(float unscaledDt);

 private:
  mutable std::mutex mutex_;
  SimulatedAdsSettings settings_;
  RequestConfiguration config_;
  std::atomic<bool> initialized_{false};
  std::atomic<uint64_t> responses_{0};
  std::mt19937 fillRandom_;  // SDK thread
  std::mt19937 showRandom_;  // main thread
  struct Timed {
    double due;
    uint64_t order;
    std::function<void()> task;
  };
  std::vector<Timed> timed_;  // main thread
  double clock_ = 0;          // main thread, unscaled seconds
  uint64_t timedOrder_ = 0;
};

class AdsSdk final : public EngineSystem {
 public:
  AdsSdk();
  ~AdsSdk() override;

  // The current runtime's SDK, or null (a runtime without it). Main thread.
  static AdsSdk* Current();

  void Configure(const SimulatedAdsSettings& settings) { core_->SetSettings(settings); }
  SimulatedAdsSettings settings() const { return core_->settings(); }
  void SetRequestConfiguration(const RequestConfiguration& config) { core_->SetRequestConfiguration(config); }
  RequestConfiguration GetRequestConfiguration() const { return core_->requestConfiguration(); }
  // Starts the SDK; `onComplete` runs on the SDK thread once it is ready.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  bool isInitialized() const { return core_->initialized(); }

  // Runs `task` on the main thread at the start of the next frame (before
  // the UI's input handlers); may be called from any thread.
  void PostToMainThread(std::function<void()> task) { core_->toMainThread.Post(std::move(task)); }
  // Tests: waits until the SDK thread has nothing queued or running.
  bool WaitIdle(float timeoutSeconds = 5.f) { return core_->thread.WaitIdle(timeoutSeconds); }

  const std::shared_ptr<SdkCore>& core() const { return core_; }
  AdOverlay& overlay() { return *overlay_; }

  void InputPhase() override;
  void OnSceneUnloading(Scene&) override {}

 private:
  std::shared_ptr<SdkCore> core_;
  std::unique_ptr<AdOverlay> overlay_;
};

// The SDK's static entry points, as the game calls them.
class MobileAds {
 public:
  static void SetRequestConfiguration(const RequestConfiguration& config);
  static RequestConfiguration GetRequestConfiguration();
  static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
};

// Adds the simulated ads and consent SDKs to a runtime.
void InstallSimulatedSdks(Runtime& runtime);

}  // namespace eng::ads
