#pragma once
// What the simulated SDK draws, on the main thread: the full-screen test
// interstitial (above everything, taking every tap while it is up, with a
// close button that appears after a short delay) and test banners at the
// screen's edge. Both are UI canvases on objects that survive scene loads,
// drawn by the game's own UI renderer, clearly marked "Test Ad".

#include <memory>
#include <string>

#include "platform/ads/ad_types.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Text;
}

namespace eng::ads {

class InterstitialAd;

class AdOverlay {
 public:
  // Canvas sorting orders: banners above the game's screens, interstitials
  // above banners, the consent form above all.
  static constexpr int kBannerOrder = 900;
  static constexpr int kInterstitialOrder = 1000;
  static constexpr int kConsentOrder = 1100;

  ~AdOverlay();

  void ShowInterstitial(std::shared_ptr<InterstitialAd> ad, float closeDelaySeconds);
  // Takes the overlay down when it shows `ad` (closed or destroyed).
  void HideInterstitial(const InterstitialAd* ad);
  bool interstitialShown() const { return showing_ != nullptr; }
  GameObject* interstitialView() const { return interstitialView_.get(); }
  bool closeButtonShown() const;

  // An empty banner; FillBanner draws a test ad into it.
  GameObject* CreateBanner(AdSize size, AdPosition position);
  void FillBanner(GameObject* view, const ResponseInfo& info, int creative);

  // Once per frame (main thread): the close button's countdown, real time.
  void Tick(float unscaledDt);

 private:
  void BuildInterstitial(const InterstitialAd& ad);
  void UpdateCountdown();

  std::shared_ptr<InterstitialAd> showing_;
  Ref<GameObject> interstitialView_;
  Ref<GameObject> closeButton_;
  Ref<GameObject> countdownPlate_;
  Ref<ui::Text> countdown_;
  float closeIn_ = 0;
  int shownSeconds_ = -1;
};

}  // namespace eng::ads
