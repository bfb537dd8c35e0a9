/*
 * Turns ad ratings, errors and response details into readable one-line text.
 */
#include "platform/ads/ad_types.h"

#include <cmath>

namespace eng::ads {

const char* ToString(MaxAdContentRating rating) {
  switch (rating) {
    case MaxAdContentRating::G:
      return "G";
    case MaxAdContentRating::PG:
      return "PG";
    case MaxAdContentRating::T:
      return "T";
    case MaxAdContentRating::MA:
      return "MA";
    // Leaves the switch for the shared return, so a value outside the enumerators also reads
    // "Unspecified".
    case MaxAdContentRating::Unspecified:
      break;
  }
  return "Unspecified";
}

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
  // Rounded to whole milliseconds, 811.6 becoming 812, because to_string on a double would print
  // six decimals.
  return "{ ResponseId: " + responseId + ", AdSource: " + adSource + ", AdUnit: " + adUnitId +
         ", Latency: " + std::to_string(static_cast<long>(std::lround(latencyMillis))) + " ms }";
}

}  // namespace eng::ads
