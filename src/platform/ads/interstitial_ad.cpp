/*
 * Loads a full-screen ad and takes it through one showing, with each step guarded by state_ under
 * mutex_. Load queues a task that runs on the SDK thread and hands the callback a Ready ad or an
 * error. Show moves Ready to Showing, CloseByPlayer moves Showing to Shown, and Destroy ends any
 * state. Overlay changes are made directly by these calls, while the full-screen events are posted
 * to the SDK thread, so handlers do not run inside them.
 */
#include "platform/ads/interstitial_ad.h"

#include <chrono>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_sdk.h"
#include "platform/core/log.h"

namespace eng::ads {

InterstitialAd::InterstitialAd(std::weak_ptr<SdkCore> core, std::string adUnitId, ResponseInfo response,
                               MaxAdContentRating rating)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)), response_(std::move(response)), rating_(rating) {}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  AdsSdk* sdk = AdsSdk::Current();
  if (!sdk) {
    Log::Error("ads: no ads SDK in this runtime; the interstitial cannot load");
    if (callback) callback(nullptr, AdError{kInternalError, "ads.simulated", "The ads SDK is not available."});
    return;
  }
  std::shared_ptr<SdkCore> shared = sdk->core();
  SdkCore* core = shared.get();  // the SDK thread never outlives its core
  // The ad gets a weak reference because the game may hold it longer than the SDK lives. The task
  // takes the plain pointer: the core stores the task, so a strong reference there would make the
  // core keep itself alive.
  std::weak_ptr<SdkCore> weak = shared;
  const SimulatedAdsSettings settings = core->settings();
  // Copied now, so the ad carries the content rating in force when it was asked for, even if the
  // configuration changes during the latency.
  const RequestConfiguration config = core->requestConfiguration();
  const auto asked = std::chrono::steady_clock::now();
  core->After(settings.latencySeconds, [core, weak, adUnitId, config, asked, callback] {
    auto fail = [&](int code, const char* message) {
      if (callback) callback(nullptr, AdError{code, "ads.simulated", message});
    };
    if (!core->initialized()) return fail(kNotInitialized, "The ads SDK has not been initialised.");
    if (adUnitId.empty()) return fail(kInvalidRequest, "Invalid request: the ad unit id is empty.");
    if (!core->DrawFill()) return fail(kNoFill, "No fill.");
    ResponseInfo info;
    info.responseId = core->NextResponseId();
    info.adUnitId = adUnitId;
    // Measured in wall time, while the delay follows the frame clock. Frames stepped faster than
    // real time report less than the set latency.
    info.latencyMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
    auto ad = std::make_shared<InterstitialAd>(weak, adUnitId, info, config.maxAdContentRating);
    // If the callback does not keep the pointer, the ad is gone when the task ends.
    if (callback) callback(ad, std::nullopt);
  });
}

bool InterstitialAd::CanShowAd() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Ready;
}

// Needs no lock, as response_ is const.
ResponseInfo InterstitialAd::GetResponseInfo() const { return response_; }

void InterstitialAd::Fail(AdError error) {
  std::shared_ptr<SdkCore> core = core_.lock();
  if (!core) return;
  // The posted event holds the ad, so it outlives a caller that drops it straight after Show().
  auto self = shared_from_this();
  core->thread.Post(0, [self, error] { self->onAdFullScreenContentFailed.Raise(error); });
}

void InterstitialAd::Show() {
  State was;
  {
    std::lock_guard lock(mutex_);
    was = state_;
    // Tested and claimed under one lock, so a second Show() finds Showing and returns without an
    // event.
    if (was == State::Ready) state_ = State::Showing;
  }
  if (was == State::Showing) return;  // already on screen
  if (was != State::Ready)
    return Fail({kAlreadyShown, "ads.simulated",
                 was == State::Destroyed ? "The ad has been destroyed." : "The ad has already been shown."});
  std::shared_ptr<SdkCore> core = core_.lock();
  AdsSdk* sdk = AdsSdk::Current();
  // Checked before the failure draw, so a show blocked by another ad neither uses this one up nor
  // takes a draw.
  if (sdk && sdk->overlay().interstitialShown()) {
    {
      std::lock_guard lock(mutex_);
      state_ = State::Ready;  // still good for a later show
    }
    return Fail({kNotReady, "ads.simulated", "Another full-screen ad is showing."});
  }
  // The draw comes last: the earlier tests guard the core it is made on, and stop an ad from one
  // runtime being shown in another.
  if (!core || !sdk || sdk->core() != core || core->DrawShowFailure()) {
    {
      std::lock_guard lock(mutex_);
      state_ = State::Shown;  // a failed show uses the ad up, as on the phones
    }
    return Fail(
        {kAppNotInForeground, "ads.simulated", "The ad could not be presented: the app is not in the foreground."});
  }
  sdk->overlay().ShowInterstitial(shared_from_this(), core->settings().closeButtonDelaySeconds);
  auto self = shared_from_this();
  // Posted after the overlay is up, so the opened event is not raised for an ad that failed to
  // present.
  core->thread.Post(0, [self] { self->onAdFullScreenContentOpened.Raise(); });
}

void InterstitialAd::CloseByPlayer() {
  {
    std::lock_guard lock(mutex_);
    // A repeated press, or one after Destroy(), ends here, so the closed event is posted once.
    if (state_ != State::Showing) return;
    state_ = State::Shown;
  }
  if (AdsSdk* sdk = AdsSdk::Current()) sdk->overlay().HideInterstitial(this);
  std::shared_ptr<SdkCore> core = core_.lock();
  if (!core) return;
  auto self = shared_from_this();
  core->thread.Post(0, [self] { self->onAdFullScreenContentClosed.Raise(); });
}

void InterstitialAd::Destroy() {
  bool wasShowing;
  {
    std::lock_guard lock(mutex_);
    // Remembered before the state is overwritten, so the overlay is taken down only if this ad was
    // the one showing.
    wasShowing = state_ == State::Showing;
    state_ = State::Destroyed;
  }
  if (wasShowing)
    if (AdsSdk* sdk = AdsSdk::Current()) sdk->overlay().HideInterstitial(this);
  // An event still queued on the SDK thread finds no handlers after this.
  onAdFullScreenContentOpened.Clear();
  onAdFullScreenContentClosed.Clear();
  onAdFullScreenContentFailed.Clear();
}

}  // namespace eng::ads
