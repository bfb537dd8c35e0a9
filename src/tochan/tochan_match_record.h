#pragma once
// Stores the end of a Tochan match in one go: the coin reward, one more
// match played and, for a won match, one more trophy. A kill at any moment
// leaves all of it or none; a store that cannot save leaves all of it as it
// was, with a log line.

namespace game {

// `trophiesKey` is null for a lost match. Answers whether it was saved.
bool RecordTochanMatch(int reward, const char* playedKey, const char* trophiesKey);

}  // namespace game
