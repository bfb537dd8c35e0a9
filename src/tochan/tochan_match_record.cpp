/*
 * Adds one finished match to the stored coins and counters by reading each value and writing it
 * back increased, all inside a single transaction.
 */
#include "tochan/tochan_match_record.h"

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"

namespace game {

bool RecordTochanMatch(int reward, const char* playedKey, const char* trophiesKey) {
  using eng::PrefsStore;
  eng::PrefsTransaction transaction;
  // With no balance stored yet, the reward is added to StartingCurrency instead of to zero.
  PrefsStore::SetInt(Constants::CurrencyKey,
                     PrefsStore::GetInt(Constants::CurrencyKey, Constants::StartingCurrency) + reward);
  if (trophiesKey) PrefsStore::SetInt(trophiesKey, PrefsStore::GetInt(trophiesKey, 0) + 1);
  PrefsStore::SetInt(playedKey, PrefsStore::GetInt(playedKey, 0) + 1);
  if (transaction.Commit()) return true;
  eng::Log::Error("tochan: the match result could not be saved; coins and counters are as before");
  return false;
}

}  // namespace game
