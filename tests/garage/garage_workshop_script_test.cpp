// The workshop end to end, as a player would: the program runs the
// workshop script on a fresh data folder (chrome rims, a text decal on a
// new bumper, a raised suspension, two speed levels), then runs again on
// the same folder. The second run must find all of it stored and show it:
// the upgrade row's level, the decal editor's text and, under Xvfb, the
// tractor looking as it did after the purchases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "garage/color_picker_swatch_item.h"
#include "platform/core/prefs_store.h"
#include "platform/core/template.h"
#include "platform/render/texture.h"
#include "playerdata/color_profile.h"
#include "scenes/content/game_content.h"
#include "support/game_fixture.h"
#include "vehicle/vehicle_profile.h"

namespace {

using testing_support::GameFixture;
using testing_support::TempDir;

// Runs the tractor program twice as a separate process on one temporary folder and judges it from
// outside, by exit code, printed UI dump, stored preferences and screenshots. LookUp first works
// out the expected balance and paint value from the shipped content, so new prices need no edit
// here. The order is fixed: the second run has something to find only once the first has
// succeeded, and the database is opened after both processes have ended. Without xvfb-run both
// scripts run headless with their screenshot lines removed, and the test ends as skipped after the
// other checks.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Drops the lines that have "screenshot" at column 0. Searching backwards from position 0 can
// match only at the start, so an indented or later mention of the word stays.
std::string WithoutScreenshots(const std::string& text) {
  std::stringstream in(text), out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("screenshot", 0) != 0) out << line << "\n";
  return out.str();
}

// The first text the UI dump shows on a line matching `pattern` (one group).
std::string Dumped(const std::string& dump, const std::string& pattern) {
  // The match refers into `dump`, so the group is copied out as a string. No match gives "", which
  // makes the caller's comparison fail instead of throwing.
  std::smatch m;
  return std::regex_search(dump, m, std::regex(pattern)) ? m[1].str() : "";
}

// `i` is the offset of a pixel's first byte; the fourth byte is ignored. The result is the largest
// channel difference, not the sum: (10, 200, 30) against (15, 170, 30) gives 30.
int PixelDifference(const eng::Texture& a, const eng::Texture& b, size_t i) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels()[i + c]) - int(b.pixels()[i + c])));
  return d;
}

struct Expected {
  std::string tractor, chrome;
  int coinsLeft = 0;
};

// What the script buys, from the shipped content by the names it taps.
Expected LookUp() {
  // An early return leaves coinsLeft at 0, which the test's first assertion reports as missing
  // content.
  Expected e;
  GameFixture game;
  const game::GameContent& content = game::ShippedContent();
  auto list = content.vehicleList();
  if (!list || list->vehicleTemplates.empty()) return e;
  game.LoadScene(0);
  auto* t = eng::Instantiate(*list->vehicleTemplates[0])->GetComponent<game::VehicleProfile>();
  e.tractor = t->vehicleName;
  // -1 stands for "not found", so that a bumper with price 0 would still count as found.
  int bullBar = -1;
  for (const auto& item : t->bumperProfile->items)
    if (item.name == "BULL BAR") bullBar = item.price;
  for (const auto& preset : game::LoadSwatchPresets(game::SwatchPresetsPath()))
    if (preset.colorName == "CHROME") e.chrome = game::ColorToString({preset.color, preset.metalic, preset.smoothness});
  if (bullBar < 0 || e.chrome.empty() || t->upgradeSpeedLvls.size() < 3) return e;
  // With a bumper at 5000 and level costs of 2000 and 3000 this gives 100000 - 1000 - 5000 - 1000
  // - 2000 - 2000 - 3000 = 86000. Going from level 0 to level 2 pays entries 0 and 1.
  e.coinsLeft = 100000 - 1000 /* paint */ - bullBar - 1000 /* decal */ - 2000 /* tuning */ -
                t->upgradeSpeedLvls[0].upgradeCost - t->upgradeSpeedLvls[1].upgradeCost;
  return e;
}

TEST(GarageWorkshopScript, ASecondRunFindsThePaintDecalLevelsAndTuning) {
  const Expected want = LookUp();
  ASSERT_GT(want.coinsLeft, 0) << "the first tractor needs a BULL BAR, three speed levels and a CHROME preset";

  const bool xvfb = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
  TempDir dir;
  std::string first = std::string(TRACTOR_TEST_DIR) + "/scripts/garage_workshop.script";
  std::string second = std::string(TRACTOR_TEST_DIR) + "/scripts/garage_workshop_check.script";
  if (!xvfb) {
    // The temporary stream closes at the end of the statement, so the copy is complete before the
    // program reads it.
    std::ofstream(dir.File("first.script")) << WithoutScreenshots(ReadFile(first));
    std::ofstream(dir.File("second.script")) << WithoutScreenshots(ReadFile(second));
    first = dir.File("first.script");
    second = dir.File("second.script");
  }
  // The program starts inside the temporary folder, where the test later looks for the pictures.
  // Size and seed are the same for both runs to keep them comparable, and stderr joins the log so
  // that a failure message shows it too.
  auto run = [&](const std::string& script, const std::string& log) {
    const std::string program = xvfb ? "xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(TRACTOR_BINARY) + "'"
                                     : "'" + std::string(TRACTOR_BINARY) + "' --headless";
    const std::string cmd = "cd '" + dir.path() + "' && " + program + " --size 640x360 --seed 7 --data-dir '" +
                            dir.path() + "/data' --script '" + script + "' > '" + dir.File(log) + "' 2>&1";
    return std::system(cmd.c_str());
  };

  ASSERT_EQ(run(first, "first.txt"), 0) << ReadFile(dir.File("first.txt"));
  const std::string left = std::to_string(want.coinsLeft);
  EXPECT_EQ(Dumped(ReadFile(dir.File("first.txt")), R"re(CoinBalance[^\n]*\n\s*Coin[^\n]*\n\s*Amount "([^"]*)")re"),
            left);

  ASSERT_EQ(run(second, "second.txt"), 0) << ReadFile(dir.File("second.txt"));
  const std::string shown = ReadFile(dir.File("second.txt"));
  // The lazy group skips as few lines as it can, so the level comes from the nearest LvlText below
  // SpeedRow.
  EXPECT_EQ(Dumped(shown, R"re(SpeedRow[^\n]*\n(?:[^\n]*\n)*?\s*LvlText "([^"]*)")re"), "LVL-2");
  EXPECT_EQ(Dumped(shown, R"re(DecalText \[input "([^"]*)"\])re"), "RAMESH");
  EXPECT_EQ(Dumped(shown, R"re(CoinBalance[^\n]*\n\s*Coin[^\n]*\n\s*Amount "([^"]*)")re"), left);

  {
    auto store = eng::SqlitePrefsBackend::Open(dir.path() + "/data/prefs.db");
    // A missing key and a value of another type both read as -1, which no check below expects.
    auto intAt = [&](const std::string& key) {
      const eng::PrefValue* v = store->Find(key);
      return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
    };
    auto floatAt = [&](const std::string& key) {
      const eng::PrefValue* v = store->Find(key);
      return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : -1.f;
    };
    auto stringAt = [&](const std::string& key) {
      const eng::PrefValue* v = store->Find(key);
      return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string("(none)");
    };
    // The tuning keys follow the name without an underscore: a tractor X has X_RIM_COLOR but
    // XVEHICLE_CAMBER_TUNING_FRONT.
    const std::string& t = want.tractor;
    EXPECT_EQ(intAt("TOTAL_CURRENCY"), want.coinsLeft);
    EXPECT_EQ(stringAt(t + "_RIM_COLOR"), want.chrome);
    EXPECT_EQ(intAt(t + "_DECAL_FRONT_BUMPER"), 2);
    EXPECT_EQ(stringAt(t + "_DECAL_TEXT_FRONT_BUMPER"), "RAMESH");
    EXPECT_EQ(intAt(t + "_SPEED_UPGRADE_LVL"), 2);
    EXPECT_GT(floatAt(t + "VEHICLE_SUSPENSION_TUNING_FRONT"), 0.6f) << "raised";
    // Two missing keys would also be equal, at -1; the check above that the front is over 0.6
    // rules that out.
    EXPECT_EQ(floatAt(t + "VEHICLE_SUSPENSION_TUNING_REAR"), floatAt(t + "VEHICLE_SUSPENSION_TUNING_FRONT"))
        << "the All tab sets both axles";
    EXPECT_EQ(floatAt(t + "VEHICLE_CAMBER_TUNING_FRONT"), 0.f);
  }

  // The skip comes this late so that the stored values are checked on machines without a display
  // as well.
  if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed: the screenshots were not compared";
  auto before = eng::Texture::LoadPNG(dir.File("workshop_before.png"));
  auto after = eng::Texture::LoadPNG(dir.File("workshop_after.png"));
  auto again = eng::Texture::LoadPNG(dir.File("workshop_second_run.png"));
  ASSERT_TRUE(before && after && again);
  ASSERT_EQ(after->pixels().size(), again->pixels().size());
  constexpr int kSame = 40;
  int changed = 0, kept = 0;
  // Counts a pixel when the purchases changed it, then asks whether the second run shows it alike.
  // A channel going 10, 90, 85 differs by 80 and then by 5, so it is both changed and kept.
  for (size_t i = 0; i < before->pixels().size(); i += 4) {
    if (PixelDifference(*before, *after, i) <= kSame) continue;
    ++changed;
    if (PixelDifference(*after, *again, i) <= kSame) ++kept;
  }
  EXPECT_GT(changed, 400) << "the purchases change the tractor";
  // The share is taken of the changed pixels, since an unchanged background would otherwise hide a
  // lost purchase. With 500 changed, more than 400 must be kept.
  EXPECT_GT(kept, changed * 0.8) << kept << " of the " << changed
                                 << " pixels the purchases changed look the same in the second run";
}

}  // namespace
