// A Tochan match end to end, as a player would play it: the program runs
// tests/scripts/tochan_match.script (garage, PLAY, TOCHAN, the options,
// START, two rounds pulled with the throttle while minding the heat, the
// result, back to the garage). The reward and the counters must be in the
// store and on the garage's Tochan screen afterwards.
//
// It runs headless (the screenshots are left out). The simulated ads
// network answers on the game's clock and draws its fills from the seeded
// random numbers, so the interstitials at the round ends come as in a
// windowed run, and the script closes them.

#include <gtest/gtest.h>

#include <fstream>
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

std::string HeadlessScript(const std::string& text) {
  std::stringstream in(text), out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("screenshot", 0) != 0) out << line << "\n";
  return out.str();
}

TEST(TochanMatchScript, AWonMatchPaysAndCountsInTheGarage) {
  TempDir dir;
  const std::string script = dir.File("match.script");
  std::ofstream(script) << HeadlessScript(ReadFile(std::string(TRACTOR_TEST_DIR) + "/scripts/tochan_match.script"));
  const std::string cmd = "cd '" + dir.path() + "' && '" + std::string(TRACTOR_BINARY) +
                          "' --headless --seed 3 --data-dir '" + dir.path() + "/data' --script '" + script + "' > '" +
                          dir.File("log.txt") + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir.File("log.txt"));
  const std::string log = ReadFile(dir.File("log.txt"));
  EXPECT_NE(log.find("ResultText \"YOU WIN THE TOURNAMENT\""), std::string::npos) << log;
  EXPECT_NE(log.find("Amount \"REWARD: 4000\""), std::string::npos);
  // Back in the garage: the balance and the easy record.
  EXPECT_NE(log.find("Amount \"104000\""), std::string::npos);
  EXPECT_NE(log.find("Trophies \"TROPHIES : 1\""), std::string::npos);
  EXPECT_NE(log.find("Played \"ALL TIME PLAYED : 1\""), std::string::npos);

  auto store = eng::SqlitePrefsBackend::Open(dir.path() + "/data/prefs.db");
  auto intAt = [&](const std::string& key) {
    const eng::PrefValue* v = store->Find(key);
    return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
  };
  EXPECT_EQ(intAt("TOTAL_CURRENCY"), 104000);
  EXPECT_EQ(intAt("TOCHAN_TOTAL_TROPHIES"), 1);
  EXPECT_EQ(intAt("TOCHAN_ALL_TIME_PLAYED"), 1);
  EXPECT_EQ(intAt("TOCHAN_ALL_TIME_PLAYED_MEDIUM"), -1);
}

}  // namespace
