#pragma once
// What each build of the game configures for itself rather than the code:
// the application identifier, the store publisher, the maker's social pages
// and privacy policy, the ad units and how the simulated ads network
// behaves. They live in content/build_settings.json; the game reads them
// when it starts and does not start when the file is missing or wrong
// (`tractor --check-content` lists every problem with its place).

#include <optional>
#include <string>

#include "platform/content/content_error.h"

namespace game {

struct BuildSettings {
  std::string applicationIdentifier;  // "com.maker.game": this app's store page
  std::string publisherName;          // the store's name of the maker
  std::string instagramUserName;
  std::string facebookPageUrl;    // https address
  std::string youtubeChannelUrl;  // https address
  std::string privacyPolicyUrl;   // https address
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  float adRepeatTimeSeconds = 600;  // between timed interstitials in the menu
  // The simulated ads and consent SDKs.
  float adLatencySeconds = 0.5f;
  float adFillRate = 1.f;  // 0..1
  float adCloseButtonDelaySeconds = 2.f;
  bool consentInEea = false;  // the simulated user is in the EEA, where consent is asked

  static constexpr const char* kFileName = "build_settings.json";

  // Reads and checks a settings text; every problem is added to `errors`
  // under `displayName`. Empty when anything is wrong.
  static std::optional<BuildSettings> Parse(const std::string& text, const std::string& displayName,
                                            eng::content::ContentErrors& errors);
  // Reads `build_settings.json` of a content folder.
  static std::optional<BuildSettings> Load(const std::string& contentFolder, eng::content::ContentErrors& errors);

  // The settings of this run (empty ones until LoadForRun succeeded).
  static const BuildSettings& Current();
  static void SetCurrent(const BuildSettings& settings);
  // Reads the shipped settings and hands the SDK values to the simulated
  // SDKs; on any problem logs it and asks the program to quit (exit code 1).
  static bool LoadForRun();
};

}  // namespace game
