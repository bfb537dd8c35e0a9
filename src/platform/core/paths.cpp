/*
 * Keeps the persistent data and content folders in two process-wide strings and joins paths with
 * '/'. There is no locking here.
 */
#include "platform/core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace eng {
namespace {
std::string& DataPath() {
  static std::string p;
  return p;
}
std::string& ContentPath() {
  static std::string p;
  return p;
}
}  // namespace

std::string Paths::DefaultPersistentDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset. With neither set the result is ./.local/share/tractor.
  if (xdg && *xdg) return Join(xdg, "tractor");
  const char* home = std::getenv("HOME");
  return Join(Join(home && *home ? home : ".", ".local/share"), "tractor");
}

const std::string& Paths::persistentDataPath() {
  // Empty means not set, so setting an empty path brings the default back on the next read.
  if (DataPath().empty()) DataPath() = DefaultPersistentDataPath();
  return DataPath();
}

void Paths::SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }
const std::string& Paths::contentPath() { return ContentPath(); }
void Paths::SetContentPath(std::string path) { ContentPath() = std::move(path); }

bool Paths::EnsureDirectory(const std::string& path) {
  std::error_code ec;
  // The error_code form reports failure without throwing; a folder that already exists is a
  // success.
  std::filesystem::create_directories(path, ec);
  if (ec) {
    Log::Error("cannot create folder '" + path + "': " + ec.message());
    return false;
  }
  return true;
}

std::string Paths::Join(const std::string& a, const std::string& b) {
  // Without this, an empty first part would turn "b" into the absolute "/b".
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

}  // namespace eng
