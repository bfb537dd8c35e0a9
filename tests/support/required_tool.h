#pragma once
// Tests that need an outside program (xvfb-run, sox, lame). Without it a
// developer's run skips the test; under CI (the variable CI set) it fails,
// because the CI set-up installs every one of them and a skip would hide a
// broken set-up.
//
//   TEST(Decoder, Mp3) { REQUIRE_TOOL("lame"); ... }

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testing_support {

inline bool HaveTool(const char* name) {
  const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci && *ci;
}

}  // namespace testing_support

// Ends the test (skipped, or failed under CI) when `tool` is not installed;
// `why` says what is then left unchecked.
#define MISSING_TOOL(tool, why)                                                                  \
  do {                                                                                           \
    if (testing_support::UnderCi()) {                                                            \
      FAIL() << (tool) << " is not installed, and CI installs it (scripts/setup.sh): " << (why); \
    }                                                                                            \
    GTEST_SKIP() << (tool) << " is not installed: " << (why);                                    \
  } while (0)

#define REQUIRE_TOOL(tool)                                                  \
  do {                                                                      \
    if (!testing_support::HaveTool(tool)) MISSING_TOOL(tool, "not tested"); \
  } while (0)
