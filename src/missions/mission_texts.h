/*
 * Pairs each localisation key with its English fallback as a compile-time constant and turns a
 * pair into a display string on request. Text and Format keep no result: both strings go to the
 * localisation functions at every call. Labels with a {0} in their text go through Format, the
 * plain ones through Text.
 */
#pragma once
// The mission HUD's own texts: each a localisation key with the English
// text shown when the tables are not loaded (tests, a missing key).

#include <string>

#include "localization/localization_manager.h"

namespace game::mission_texts {

// Holds bare pointers, which stay valid because the labels below point at string literals that
// live as long as the program.
struct Label {
  const char* key;
  const char* english;
};

inline constexpr Label kTimeLeft{"MISSION_TIME_LEFT", "TIME LEFT: {0}"};
inline constexpr Label kComplete{"MISSION_COMPLETE", "MISSION COMPLETE"};
inline constexpr Label kFailed{"MISSION_FAILED", "MISSION FAILED"};
inline constexpr Label kRetry{"MISSION_RETRY", "RETRY"};
inline constexpr Label kGarage{"MISSION_GARAGE", "GARAGE"};
inline constexpr Label kNext{"MISSION_NEXT", "NEXT"};
inline constexpr Label kPerfect{"MISSION_PERFECT", "PERFECT DELIVERY!"};
inline constexpr Label kGood{"MISSION_GOOD", "GOOD DELIVERY - BE QUICKER FOR 3 STARS"};
inline constexpr Label kDelivered{"MISSION_DELIVERED", "DELIVERED - FINISH WITH MORE TIME LEFT"};
inline constexpr Label kTimeUp{"MISSION_TIME_UP", "TIME IS UP"};
inline constexpr Label kCargoFell{"MISSION_CARGO_FELL", "THE CARGO FELL OFF"};
inline constexpr Label kCargoWater{"MISSION_CARGO_WATER", "THE CARGO FELL INTO THE WATER"};
inline constexpr Label kLeftRoute{"MISSION_LEFT_ROUTE", "YOU LEFT THE ROUTE"};
inline constexpr Label kTryAgain{"MISSION_TRY_AGAIN", "TRY AGAIN"};
inline constexpr Label kLevelsCompleted{"MISSION_LEVELS_COMPLETED", "{0} COMPLETED"};
inline constexpr Label kLevelsStars{"MISSION_LEVELS_STARS", "{0} STARS"};
inline constexpr Label kMissionNumber{"MISSION_NUMBER", "MISSION {0}"};

// In the player's language.
inline std::string Text(const Label& label) { return Localize(label.key, label.english); }
// Takes the value as text, so a number is converted first: kMissionNumber with "7" reads "MISSION
// 7" in English.
inline std::string Format(const Label& label, const std::string& value) {
  return LocalizeFormat(label.key, label.english, value);
}

}  // namespace game::mission_texts
