// The colour string as stored in the preference store: any text parses to a
// paint or to nothing, and what is written back always parses again.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/core/log.h"
#include "playerdata/color_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto p = game::ParseColorString(text)) {
    const std::string again = game::ColorToString(*p);
    if (!game::ParseColorString(again)) __builtin_trap();  // the writer must give a readable string
  }
  const game::ColorProfile shown = game::ColorFromString(text, "1,1,1,1,0,0.5");
  if (!std::isfinite(shown.color.r) || !std::isfinite(shown.roughness)) __builtin_trap();
  return 0;
}
