/*
 * Searches for the content folder, taking a folder named by the environment as final and otherwise
 * trying two places relative to the program, while noting each place for the error message.
 */
#include "scenes/content_folder.h"

#include <filesystem>

namespace game {

namespace fs = std::filesystem;

std::optional<std::string> ContentFolder::Find(const std::string& program, const char* fromEnvironment,
                                               std::vector<std::string>& lookedAt) {
  // With an error code the directory tests don't throw; a path that can't be examined counts as
  // not found.
  std::error_code ec;
  // A folder named on purpose is the only one tried: finding another one
  // instead would hide the mistake.
  if (fromEnvironment && *fromEnvironment) {
    lookedAt.push_back(std::string(fromEnvironment) + " (TRACTOR_CONTENT_DIR)");
    if (fs::is_directory(fromEnvironment, ec)) return std::string(fromEnvironment);
    return std::nullopt;
  }
  const fs::path dir = fs::path(program).parent_path();
  // For /opt/game/bin/tractor this tries /opt/game/bin/content, then
  // /opt/game/share/tractor/content once the ".." is folded away.
  for (const fs::path& candidate : {dir / "content", dir / ".." / "share" / "tractor" / "content"}) {
    const fs::path clean = candidate.lexically_normal();
    lookedAt.push_back(clean.string());
    if (fs::is_directory(clean, ec)) return clean.string();
  }
  return std::nullopt;
}

std::string ContentFolder::NotFoundMessage(const std::vector<std::string>& lookedAt) {
  std::string message = "the game's content folder was not found; looked in:";
  for (const std::string& place : lookedAt) message += "\n  " + place;
  message += "\nSet TRACTOR_CONTENT_DIR to the folder that holds the game's content.";
  return message;
}

}  // namespace game
