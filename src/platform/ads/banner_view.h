#pragma once
// A test banner at the top or bottom edge of the screen, in the standard
// 320 x 50 size (density-independent units, scaled with the screen). It is
// empty (nothing drawn) until a load fills it; each load replaces its ad.
// Load answers come on the SDK thread; the drawing changes on the main
// thread at the start of the next frame. Create, LoadAd and Destroy are
// main-thread calls.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/ads/sdk_event.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
}

namespace eng::ads {

class SdkCore;

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
  ~BannerView();

  void LoadAd(const AdRequest& request);
  void Destroy();
  bool isLoaded() const;
  bool isDestroyed() const;
  ResponseInfo GetResponseInfo() const;
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // The banner's object on screen (main thread; empty once destroyed).
  GameObject* view() const { return view_.get(); }

  // Raised on the SDK thread.
  SdkEvent<> onBannerAdLoaded;
  SdkEvent<const AdError&> onBannerAdLoadFailed;

  BannerView(std::weak_ptr<SdkCore> core, std::string adUnitId, AdSize size, AdPosition position);

 private:
  // The load's answer, on the SDK thread.
  static void Answer(SdkCore& core, const std::shared_ptr<BannerView>& self, const std::string& unit,
                     std::chrono::steady_clock::time_point asked);
  void Fill(const ResponseInfo& info, int creative);  // main thread

  std::weak_ptr<SdkCore> core_;
  const std::string adUnitId_;
  const AdSize size_;
  const AdPosition position_;
  Ref<GameObject> view_;
  mutable std::mutex mutex_;
  ResponseInfo response_;
  bool loaded_ = false;
  bool destroyed_ = false;
};

}  // namespace eng::ads
