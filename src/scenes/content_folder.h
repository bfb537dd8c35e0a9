#pragma once
// Where the game's content folder is: TRACTOR_CONTENT_DIR when it is set;
// else next to the program, as "content" beside it (a build folder, where
// the build links it) or "../share/tractor/content" (an installed game).
// The program never falls back on the machine it was built on.

#include <optional>
#include <string>
#include <vector>

namespace game {

class ContentFolder {
 public:
  // `program`: the running executable's path; `fromEnvironment`: the
  // value of TRACTOR_CONTENT_DIR (null or empty when unset). Every place
  // tried is added to `lookedAt`, in order.
  static std::optional<std::string> Find(const std::string& program, const char* fromEnvironment,
                                         std::vector<std::string>& lookedAt);
  // The error line for a failed Find.
  static std::string NotFoundMessage(const std::vector<std::string>& lookedAt);
};

}  // namespace game
