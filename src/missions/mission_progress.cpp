/*
 * Stores mission results as one stars key per mission beside a shared coin balance and progress
 * number. Record compares with the stored values before it writes, so stars and progress only go
 * up.
 */
#include "missions/mission_progress.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"

namespace game {

std::string MissionProgress::StarsKey(int missionNumber) {
  return std::string(Constants::LevelKey) + std::to_string(missionNumber);
}

int MissionProgress::Stars(int missionNumber) { return eng::PrefsStore::GetInt(StarsKey(missionNumber), 0); }

int MissionProgress::Completed() { return eng::PrefsStore::GetInt(Constants::CompletedLevelsKey, 0); }

bool MissionProgress::Record(int missionNumber, int stars, int reward) {
  eng::PrefsTransaction transaction;
  if (reward != 0) {
    // The sum is made in 64 bits and cut to INT32_MAX, so a large balance cannot wrap to a
    // negative one.
    long long total =
        static_cast<long long>(eng::PrefsStore::GetInt(Constants::CurrencyKey, Constants::StartingCurrency)) + reward;
    eng::PrefsStore::SetInt(Constants::CurrencyKey, static_cast<int>(std::min<long long>(total, INT32_MAX)));
  }
  const std::string key = StarsKey(missionNumber);
  if (stars > eng::PrefsStore::GetInt(key, 0)) eng::PrefsStore::SetInt(key, stars);
  // This is the highest mission number recorded, not a tally: finishing mission 5 first stores 5.
  if (Completed() < missionNumber) eng::PrefsStore::SetInt(Constants::CompletedLevelsKey, missionNumber);
  if (!transaction.Commit()) {
    eng::Log::Error("mission " + std::to_string(missionNumber) + ": the reward could not be saved");
    return false;
  }
  return true;
}

}  // namespace game
