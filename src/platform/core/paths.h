#pragma once
// Where the game reads and writes files: the persistent data folder
// ($XDG_DATA_HOME/tractor, else ~/.local/share/tractor; --data-dir overrides)
// and the content folder shipped with the game.

#include <string>

namespace eng {

class Paths {
 public:
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The default folder, ignoring any override.
  static std::string DefaultPersistentDataPath();
  static const std::string& contentPath();
  static void SetContentPath(std::string path);
  // Creates a folder and its parents; false (and a log line) on failure.
  static bool EnsureDirectory(const std::string& path);
  static std::string Join(const std::string& a, const std::string& b);
};

}  // namespace eng
