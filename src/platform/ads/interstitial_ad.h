#pragma once
// A full-screen test ad. Load() asks the SDK for one; the answer comes on
// the SDK thread after the set latency: an ad, or an error (no fill, not
// initialised, no ad unit). Show() (main thread) puts the overlay up; the
// player closes it with its close button, which appears after a short
// delay. The full-screen events are raised on the SDK thread. An ad shows
// once; afterwards CanShowAd() is false and a new one must be loaded.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/ads/sdk_event.h"

namespace eng::ads {

class SdkCore;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  // Exactly one of the two is set.
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

  // Main thread. `callback` runs on the SDK thread.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

  bool CanShowAd() const;
  // Main thread. Presents the overlay, or raises onAdFullScreenContentFailed.
  void Show();
  // Releases the ad; a shown overlay is taken down without a closed event.
  void Destroy();
  ResponseInfo GetResponseInfo() const;
  MaxAdContentRating contentRating() const { return rating_; }
  const std::string& adUnitId() const { return adUnitId_; }

  // Raised on the SDK thread.
  SdkEvent<> onAdFullScreenContentOpened;
  SdkEvent<> onAdFullScreenContentClosed;
  SdkEvent<const AdError&> onAdFullScreenContentFailed;

  // The overlay's close button (main thread).
  void CloseByPlayer();

  InterstitialAd(std::weak_ptr<SdkCore> core, std::string adUnitId, ResponseInfo response, MaxAdContentRating rating);

 private:
  enum class State { Ready, Showing, Shown, Destroyed };
  void Fail(AdError error);

  std::weak_ptr<SdkCore> core_;
  const std::string adUnitId_;
  const ResponseInfo response_;
  const MaxAdContentRating rating_;
  mutable std::mutex mutex_;
  State state_ = State::Ready;
};

}  // namespace eng::ads
