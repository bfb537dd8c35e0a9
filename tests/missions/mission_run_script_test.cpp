// Mission 1 end to end through the real program, as a player plays it: the
// garage, the level grid, level 1, a weather, the drive to the marker with
// the keyboard, the complete screen, the next mission and back to the
// garage (tests/scripts/mission_run.script). Afterwards the store holds the
// reward and the progress, and the grid opens level 2.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/core/prefs_store.h"
#include "support/game_fixture.h"

namespace {

using testing_support::TempDir;

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Headless: fixed 60 Hz frames, so the drive is the same on a busy machine;
// no window to photograph and no ad to close.
std::string HeadlessScript(const std::string& text) {
  std::stringstream in(text), out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("screenshot", 0) != 0 && line != "tap AdCloseButton") out << line << "\n";
  return out.str();
}

// The dump-ui line of the level button `name`, from the last dump.
std::string LastDumpLine(const std::string& log, const std::string& name) {
  size_t at = log.rfind("  " + name + " [");
  if (at == std::string::npos) return "";
  return log.substr(at, log.find('\n', at) - at);
}

TEST(MissionRunScript, GarageToTheMarkerAndBackPaysAndOpensLevelTwo) {
  TempDir dir;
  {
    // A returning player: the first start's questions are answered.
    std::filesystem::create_directories(dir.path() + "/data");
    auto store = eng::SqlitePrefsBackend::Open(dir.path() + "/data/prefs.db");
    ASSERT_TRUE(store);
    store->Set("K_PRIVACY_POLICY_ACCEPTED", int32_t{1});
    store->Set("USER_AGE", int32_t{25});
    store->Set("VEHICLE_CONTROLS_MODE", int32_t{1});
  }
  // The shipped content with an ads network that never fills: whether an
  // interstitial has arrived by the end of the mission depends on the
  // machine's speed, and one over the end screen would take the taps.
  const std::string content = dir.File("content");
  std::filesystem::copy(TRACTOR_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::string settings = ReadFile(content + "/build_settings.json");
  settings = std::regex_replace(settings, std::regex(R"("fillRate":\s*[0-9.]+)"), R"("fillRate": 0)");
  std::ofstream(content + "/build_settings.json") << settings;

  const std::string script = dir.File("run.script");
  std::ofstream(script) << HeadlessScript(ReadFile(std::string(TRACTOR_TEST_DIR) + "/scripts/mission_run.script"));
  const std::string cmd = "cd '" + dir.path() + "' && TRACTOR_CONTENT_DIR='" + content + "' '" +
                          std::string(TRACTOR_BINARY) + "' --headless --seed 7 --data-dir '" + dir.path() +
                          "/data' --script '" + script + "' > '" + dir.File("log.txt") + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir.File("log.txt"));
  const std::string log = ReadFile(dir.File("log.txt"));

  EXPECT_NE(log.find("mission 1 complete: 3 stars, 2500 coins"), std::string::npos) << log;
  EXPECT_NE(log.find("Loading Next Level"), std::string::npos);
  EXPECT_NE(log.rfind("scene 0 (Menu) started"), std::string::npos);
  EXPECT_EQ(LastDumpLine(log, "Level2").rfind("  Level2 [button] ", 0), 0u) << "level 2 is open";
  EXPECT_NE(LastDumpLine(log, "Level3").find("disabled"), std::string::npos) << "level 3 is not";

  auto store = eng::SqlitePrefsBackend::Open(dir.path() + "/data/prefs.db");
  auto intAt = [&](const std::string& key) {
    const eng::PrefValue* v = store->Find(key);
    return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
  };
  EXPECT_EQ(intAt("TOTAL_CURRENCY"), 100000 + 2500);
  EXPECT_EQ(intAt("COMPLETED_LEVELS_"), 1);
  EXPECT_EQ(intAt("LEVEL_1"), 3);
}

}  // namespace
