// The garage end to end, as a player would: the program runs the purchase
// script on a fresh data folder (a bumper and a rear tyre for the first
// tractor), then runs again on the same folder. The second run must start
// with the balance left after both prices and with both parts on the
// tractor. Under Xvfb the screenshots are compared too: the second run's
// garage looks like the first run's after the purchases, not before them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/core/prefs_store.h"
#include "platform/core/template.h"
#include "platform/render/texture.h"
#include "scenes/content/game_content.h"
#include "support/game_fixture.h"
#include "support/required_tool.h"
#include "vehicle/vehicle_profile.h"

namespace {

using testing_support::GameFixture;
using testing_support::TempDir;

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The script with its screenshot lines dropped (a headless run cannot take them).
std::string WithoutScreenshots(const std::string& text) {
  std::stringstream in(text), out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("screenshot", 0) != 0) out << line << "\n";
  return out.str();
}

// The coin balance the UI dump shows.
std::string ShownBalance(const std::string& dump) {
  std::smatch m;
  static const std::regex balance(R"re(CoinBalance[^\n]*\n\s*Coin[^\n]*\n\s*Amount "([^"]*)")re");
  return std::regex_search(dump, m, balance) ? m[1].str() : "";
}

// Largest channel difference of one pixel, 0..255.
int PixelDifference(const eng::Texture& a, const eng::Texture& b, size_t i) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels()[i + c]) - int(b.pixels()[i + c])));
  return d;
}

struct Prices {
  std::string tractor;
  int bumper = -1, bumperIndex = -1, rearTyre = -1, rearTyreIndex = -1;
};

// What the script buys, looked up in the shipped content by the names it taps.
Prices LookUpPrices() {
  Prices p;
  GameFixture game;
  const game::GameContent& content = game::ShippedContent();
  auto list = content.vehicleList();
  if (!list || list->vehicleTemplates.empty()) return p;
  game.LoadScene(0);
  eng::GameObject* go = eng::Instantiate(*list->vehicleTemplates[0]);
  auto* t = go->GetComponent<game::VehicleProfile>();
  p.tractor = t->vehicleName;
  for (size_t i = 0; i < t->bumperProfile->items.size(); ++i)
    if (t->bumperProfile->items[i].name == "BULL BAR")
      p.bumper = t->bumperProfile->items[i].price, p.bumperIndex = int(i);
  for (size_t i = 0; i < t->tireList->items.size(); ++i)
    if (t->tireList->items[i].name == "DEEP LUG") p.rearTyre = t->tireList->items[i].price, p.rearTyreIndex = int(i);
  return p;
}

TEST(GaragePurchaseScript, ASecondRunShowsWhatTheFirstBought) {
  const Prices prices = LookUpPrices();
  ASSERT_GE(prices.bumperIndex, 0) << "the first tractor's bumper list has no BULL BAR";
  ASSERT_GE(prices.rearTyreIndex, 0) << "the first tractor's tyre list has no DEEP LUG";

  const bool xvfb = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
  TempDir dir;
  std::string first = std::string(TRACTOR_TEST_DIR) + "/scripts/garage_purchase.script";
  std::string second = std::string(TRACTOR_TEST_DIR) + "/scripts/garage_purchase_check.script";
  if (!xvfb) {
    std::ofstream(dir.File("first.script")) << WithoutScreenshots(ReadFile(first));
    std::ofstream(dir.File("second.script")) << WithoutScreenshots(ReadFile(second));
    first = dir.File("first.script");
    second = dir.File("second.script");
  }
  // A small window: the taps are the same, and software rendering of a
  // quarter of the pixels keeps the two runs quick.
  auto run = [&](const std::string& script, const std::string& log) {
    const std::string program = xvfb ? "xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(TRACTOR_BINARY) + "'"
                                     : "'" + std::string(TRACTOR_BINARY) + "' --headless";
    const std::string cmd = "cd '" + dir.path() + "' && " + program + " --size 640x360 --seed 7 --data-dir '" +
                            dir.path() + "/data' --script '" + script + "' > '" + dir.File(log) + "' 2>&1";
    return std::system(cmd.c_str());
  };

  ASSERT_EQ(run(first, "first.txt"), 0) << ReadFile(dir.File("first.txt"));
  const std::string left = std::to_string(100000 - prices.bumper - prices.rearTyre);
  EXPECT_EQ(ShownBalance(ReadFile(dir.File("first.txt"))), left);

  ASSERT_EQ(run(second, "second.txt"), 0) << ReadFile(dir.File("second.txt"));
  EXPECT_EQ(ShownBalance(ReadFile(dir.File("second.txt"))), left) << "the second run starts with the balance left";

  {
    // What the second run read: the store the first run wrote.
    auto store = eng::SqlitePrefsBackend::Open(dir.path() + "/data/prefs.db");
    auto intAt = [&](const std::string& key) {
      const eng::PrefValue* v = store->Find(key);
      return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
    };
    EXPECT_EQ(intAt("TOTAL_CURRENCY"), std::stoi(left));
    EXPECT_EQ(intAt(prices.tractor + "_BUMPER"), prices.bumperIndex);
    EXPECT_EQ(intAt(prices.tractor + "_TIRE_REAR"), prices.rearTyreIndex);
    EXPECT_EQ(intAt(prices.tractor + "_TIRE_FRONT"), 0) << "the front tyres were left alone";
  }

  if (!xvfb) MISSING_TOOL("xvfb-run", "the screenshots were not compared");
  auto before = eng::Texture::LoadPNG(dir.File("garage_before.png"));
  auto after = eng::Texture::LoadPNG(dir.File("garage_after.png"));
  auto again = eng::Texture::LoadPNG(dir.File("garage_second_run.png"));
  ASSERT_TRUE(before && after && again);
  ASSERT_EQ(before->pixels().size(), again->pixels().size());
  // Where buying changed the picture (the bumper, the rear tyres, the
  // balance), the second run must show what the first showed after buying.
  constexpr int kSame = 40;
  int changed = 0, kept = 0;
  for (size_t i = 0; i < before->pixels().size(); i += 4) {
    if (PixelDifference(*before, *after, i) <= kSame) continue;
    ++changed;
    if (PixelDifference(*after, *again, i) <= kSame) ++kept;
  }
  EXPECT_GT(changed, 400) << "the purchases change the picture";
  EXPECT_GT(kept, changed * 0.8) << kept << " of the " << changed
                                 << " pixels the purchases changed look the same in the second run";
}

}  // namespace
