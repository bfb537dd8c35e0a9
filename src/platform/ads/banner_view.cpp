/*
 * Carries a banner load across two threads: LoadAd times it on the main thread, Answer decides its
 * outcome on the SDK thread, and Fill draws it back on the main thread. mutex_ guards the response
 * and the two flags, which both threads touch, while view_ belongs to the main thread. Destroy may
 * come between any two of these steps, so Answer and Fill each check for it.
 */
#include "platform/ads/banner_view.h"

#include <functional>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_sdk.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace eng::ads {

BannerView::BannerView(std::weak_ptr<SdkCore> core, std::string adUnitId, AdSize size, AdPosition position)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
  // A banner dropped without Destroy() must not stay on screen.
  if (view_ && Runtime::HasCurrent()) eng::Destroy(view_.get());
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
  AdsSdk* sdk = AdsSdk::Current();
  std::weak_ptr<SdkCore> core;
  // Without an SDK the banner is still returned, with an expired core and no view, and LoadAd
  // reports the failure.
  if (sdk) core = sdk->core();
  auto banner = std::make_shared<BannerView>(core, adUnitId, size, position);
  if (sdk) banner->view_ = sdk->overlay().CreateBanner(size, position);
  return banner;
}

void BannerView::LoadAd(const AdRequest&) {
  std::shared_ptr<SdkCore> shared = core_.lock();
  auto self = shared_from_this();
  if (!shared) {
    Log::Error("ads: no ads SDK in this runtime; the banner cannot load");
    onBannerAdLoadFailed.Raise(AdError{kInternalError, "ads.simulated", "The ads SDK is not available."});
    return;
  }
  SdkCore* core = shared.get();  // the SDK thread never outlives its core
  const std::string unit = adUnitId_;
  const auto asked = std::chrono::steady_clock::now();
  // The task holds the banner strongly, so a load in flight keeps it alive until its answer. It is
  // mutable so that self can be moved out at the end.
  core->After(core->settings().latencySeconds, [core, self, unit, asked]() mutable {
    Answer(*core, self, unit, asked);
    // The banner owns an object on screen: its last reference must go on the main thread.
    core->toMainThread.Post([keep = std::move(self)] {});
  });
}

void BannerView::Answer(SdkCore& core, const std::shared_ptr<BannerView>& self, const std::string& unit,
                        std::chrono::steady_clock::time_point asked) {
  auto fail = [&](int code, const char* message) {
    self->onBannerAdLoadFailed.Raise(AdError{code, "ads.simulated", message});
  };
  if (self->isDestroyed()) return;
  // Checked when the answer falls due, so a load asked before initialisation succeeds if that
  // finishes within the latency.
  if (!core.initialized()) return fail(kNotInitialized, "The ads SDK has not been initialised.");
  if (unit.empty()) return fail(kInvalidRequest, "Invalid request: the ad unit id is empty.");
  if (!core.DrawFill()) return fail(kNoFill, "No fill.");
  ResponseInfo info;
  info.responseId = core.NextResponseId();
  info.adUnitId = unit;
  info.latencyMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
  const int creative = static_cast<int>(std::hash<std::string>{}(info.responseId) % 3);
  // Posted before the loaded event is raised: a handler that posts its own work to the main thread
  // finds the banner already filled.
  core.toMainThread.Post([self, info, creative] { self->Fill(info, creative); });
  self->onBannerAdLoaded.Raise();
}

void BannerView::Fill(const ResponseInfo& info, int creative) {
  {
    std::lock_guard lock(mutex_);
    // Destroy() may have run since the answer was posted.
    if (destroyed_) return;
    response_ = info;
    loaded_ = true;
  }
  if (AdsSdk* sdk = AdsSdk::Current(); sdk && view_) sdk->overlay().FillBanner(view_.get(), info, creative);
}

void BannerView::Destroy() {
  {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
  }
  if (view_) eng::Destroy(view_.get());
  view_.reset();
  onBannerAdLoaded.Clear();
  onBannerAdLoadFailed.Clear();
}

bool BannerView::isLoaded() const {
  std::lock_guard lock(mutex_);
  // A failed reload leaves this true, as the earlier ad stays up.
  return loaded_;
}

bool BannerView::isDestroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

ResponseInfo BannerView::GetResponseInfo() const {
  std::lock_guard lock(mutex_);
  return response_;
}

}  // namespace eng::ads
