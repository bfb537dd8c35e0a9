// The automation script parser (--script): any text gives a script or an
// error naming the line.

#include <cstdint>
#include <string>

#include "platform/app/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = eng::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
  if (!script && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
