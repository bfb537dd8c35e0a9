/*
 * Finds an identifier by trying the system's machine-id files, then the copy in the data folder,
 * and finally makes a random one and stores it there.
 */
#include "platform/app/device_info.h"

#include <fstream>
#include <random>

#include "platform/core/paths.h"

namespace eng {
namespace {

// A missing or empty file gives "", which tells the caller to try the next source.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string RandomId() {
  std::random_device rd;
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[rd() % 16];
  return id;
}

}  // namespace

std::string DeviceInfo::deviceUniqueIdentifier() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    if (std::string id = FirstLine(path); !id.empty()) return id;
  const std::string kept = Paths::Join(Paths::persistentDataPath(), "device_id");
  // Uses the id an earlier run stored.
  if (std::string id = FirstLine(kept); !id.empty()) return id;
  std::string id = RandomId();
  std::ofstream(kept) << id << "\n";
  return id;
}

}  // namespace eng
