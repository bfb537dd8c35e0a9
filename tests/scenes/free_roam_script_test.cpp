// Free roam end to end through the real program: the garage, the play
// modes, a weather, the loading scene, 300 m along the highway with held
// keys, and back. The trip changes nothing the player owns: the balance is
// the same before and after, and no look of the tractor was stored.

#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(FreeRoamScript, DrivesThreeHundredMetresOnTheRoadAndComesBackUnchanged) {
  TempDir dir;
  const std::string script = std::string(TRACTOR_TEST_DIR) + "/scripts/free_roam.script";
  const std::string cmd = "'" + std::string(TRACTOR_BINARY) + "' --headless --seed 7 --data-dir '" + dir.path() +
                          "/data' --script '" + script + "' > '" + dir.File("log.txt") + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir.File("log.txt"));
  const std::string log = ReadFile(dir.File("log.txt"));

  // The scenes in order: garage, loading, driving, garage again.
  const size_t menu = log.find("scene 0 (Menu) started"), loading = log.find("scene 1 (Loading) started"),
               driving = log.find("scene 2 (Driving) started"), back = log.rfind("scene 0 (Menu) started");
  ASSERT_NE(driving, std::string::npos) << log;
  EXPECT_LT(menu, loading);
  EXPECT_LT(loading, driving);
  EXPECT_GT(back, driving) << "back in the garage";

  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(world: drove (\d+) m, (\d+) m of it on roads)"))) << log;
  const int driven = std::stoi(m[1]), onRoad = std::stoi(m[2]);
  EXPECT_GE(driven, 300);
  EXPECT_GE(onRoad, driven * 9 / 10) << "along the road, not across the fields";

  // The garage shows the same balance before and after the drive.
  std::vector<std::string> balances;
  const std::regex amount(R"re(CoinBalance[^\n]*\n\s*Coin[^\n]*\n\s*Amount "([^"]*)")re");
  for (std::sregex_iterator it(log.begin(), log.end(), amount), end; it != end; ++it) balances.push_back((*it)[1]);
  ASSERT_EQ(balances.size(), 2u) << log;
  EXPECT_EQ(balances[0], "100000");
  EXPECT_EQ(balances[1], balances[0]);

  // Nothing of the tractor's look was stored by driving it.
  auto store = eng::SqlitePrefsBackend::Open(dir.path() + "/data/prefs.db");
  ASSERT_TRUE(store);
  if (const eng::PrefValue* coins = store->Find("TOTAL_CURRENCY")) {
    EXPECT_EQ(std::get<int32_t>(*coins), 100000);
  }
  for (const auto& [key, value] : store->values()) {
    (void)value;
    EXPECT_EQ(key.find("_BUMPER"), std::string::npos) << key;
    EXPECT_EQ(key.find("_COLOR"), std::string::npos) << key;
    EXPECT_EQ(key.find("_TIRE"), std::string::npos) << key;
  }
}

}  // namespace
