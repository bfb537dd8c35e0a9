#pragma once
// Plain values the simulated ads SDK exchanges with the game: the request
// configuration with its maximum content rating, ad requests, errors,
// response information, sizes and positions.

#include <string>
#include <vector>

namespace eng::ads {

// The most mature content an ad may carry; G suits everyone, MA adults only.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };
const char* ToString(MaxAdContentRating rating);

struct RequestConfiguration {
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
};

// What the game asks for with one load; the game sends empty ones.
struct AdRequest {
  std::vector<std::string> keywords;
};

struct AdError {
  int code = 0;
  std::string domain = "ads.simulated";
  std::string message;
  // "Code: 3, Domain: ads.simulated, Message: No fill."
  std::string ToString() const;
};

// Error codes, as the SDK reports them.
enum AdErrorCode : int {
  kInternalError = 0,
  kInvalidRequest = 1,
  kNetworkError = 2,
  kNoFill = 3,
  kNotInitialized = 4,
  kAlreadyShown = 5,
  kNotReady = 6,
  kAppNotInForeground = 7,
};

// Which answer a load got: an id per response and the ad source.
struct ResponseInfo {
  std::string responseId;
  std::string adSource = "Simulated test ads";
  std::string adUnitId;
  double latencyMillis = 0;
  // "{ ResponseId: sim-12, AdSource: ..., AdUnit: ..., Latency: 812 ms }"
  std::string ToString() const;
};

// Sizes in density-independent units (a phone's short side is about 360).
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

}  // namespace eng::ads
