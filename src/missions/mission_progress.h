#pragma once
// What a finished mission leaves in the preference store: the coins, the
// stars of that mission and the player's progress. The three are written as
// one transaction, so a kill in the middle never pays without recording the
// stars, or opens the next mission without the coins.

#include <string>

namespace game {

struct MissionProgress {
  // "LEVEL_" followed by the mission number.
  static std::string StarsKey(int missionNumber);
  static int Stars(int missionNumber);
  static int Completed();

  // Adds `reward` to the balance (100000 when never written), keeps the
  // best grade of the mission and raises the completed count to at least
  // `missionNumber`. A worse replay never lowers a grade or the progress.
  // False when the store could not save it (nothing changed then).
  static bool Record(int missionNumber, int stars, int reward);
};

}  // namespace game
