#pragma once
// A headless game with the ads controller on the simulated SDK, set up to
// answer at once and always fill unless a test says otherwise.

#include <string>

#include "ads/ads_manager.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_sdk.h"
#include "support/game_fixture.h"

namespace ads_testing {

inline eng::ads::SimulatedAdsSettings QuickAds() {
  eng::ads::SimulatedAdsSettings s;
  s.latencySeconds = 0;
  s.fillRate = 1;
  s.closeButtonDelaySeconds = 1;
  s.seed = 7;
  return s;
}

struct AdsRig {
  testing_support::GameFixture f;
  eng::ads::AdsSdk* sdk = nullptr;

  explicit AdsRig(eng::ads::SimulatedAdsSettings settings = QuickAds()) {
    sdk = eng::ads::AdsSdk::Current();
    sdk->Configure(settings);
  }
  // Lets the SDK thread answer everything asked so far, then runs the frame
  // whose start hands the answers to the main thread.
  void Settle(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
      sdk->WaitIdle();
      f.StepFrames(1);
    }
  }
  int Count(const std::string& text) {
    int n = 0;
    for (const auto& line : f.log().lines())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  testing_support::GameFixture& fixture() { return f; }
};

}  // namespace ads_testing
