/*
 * Reads a saved float so that callers get a stored value only when it is finite, and then within
 * min and max.
 */
#include "playerdata/stored_range.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"

namespace game {

float StoredRange::Read(const std::string& key, float defaultValue) const {
  if (!eng::PrefsStore::HasKey(key)) return defaultValue;
  const float stored = eng::PrefsStore::GetFloat(key, defaultValue);
  // Tested before the clamp because std::clamp hands NaN back unchanged; an infinity also gives
  // the default, not the nearer bound.
  if (!std::isfinite(stored)) {
    eng::Log::Error("saved '" + key + "' is not a finite number; using " + std::to_string(defaultValue));
    return defaultValue;
  }
  const float clamped = std::clamp(stored, min, max);
  if (clamped != stored)
    eng::Log::Error("saved '" + key + "' is " + std::to_string(stored) + ", outside " + std::to_string(min) + " to " +
                    std::to_string(max) + "; using " + std::to_string(clamped));
  return clamped;
}

}  // namespace game
