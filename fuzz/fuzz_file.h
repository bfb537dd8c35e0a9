#pragma once
// For targets whose reader takes a path: the input written to a scratch file
// in memory-backed storage (per process, so parallel fuzzers do not share).

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz {

inline std::string ScratchFile(const char* name, const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string d = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return d + "/tractor-fuzz-" + std::to_string(getpid());
  }();
  static const bool made = [] { return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST; }();
  (void)made;
  const std::string path = dir + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace fuzz
