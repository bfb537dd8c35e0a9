// Upgrade tables and levels, tuning, sounds, the wheelie pose and the
// Tochan opponent's factory look.

#include <gtest/gtest.h>

#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

using namespace tractor_fixture;
using game::VehicleKey;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

class UpgradesTest : public ::testing::Test {
 protected:
  GameFixture game{FixtureOptions{.gameScenes = false, .runObjects = false}};
  Content content = MakeContent();

  VehicleProfile* Spawn(TractorOptions o = {}) {
    eng::GameObject* go = eng::Instantiate(*MakeTractor(content, o));
    game.StepFrames(1);
    return go->GetComponent<VehicleProfile>();
  }
  static std::string K(const char* suffix) { return VehicleKey("TestTractor", suffix); }
};

}  // namespace

TEST_F(UpgradesTest, CreationTablesAndLevels) {
  VehicleProfile* p = Spawn();
  const float values[6] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};
  for (const auto* table : {&p->upgradeSpeedLvls, &p->upgradeHandlingLvls, &p->upgradeBrakingLvls}) {
    ASSERT_EQ(table->size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ((*table)[i].value, values[i]);
      EXPECT_EQ((*table)[i].upgradeCost, 1000 * static_cast<int>(i + 1));
    }
  }
  game::VehicleUpgradeProfile speed = p->GetCurrentSpeedProfile();
  EXPECT_FLOAT_EQ(speed.value, 0.05f);
  EXPECT_EQ(speed.upgradeCost, 1000);
  EXPECT_EQ(p->UpgradeSpeed(), 1);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::SpeedUpgradeLevel)), 1);
  EXPECT_EQ(p->UpgradeHandling(), 1);
  EXPECT_EQ(p->UpgradeHandling(), 2);
  EXPECT_EQ(p->UpgradeBraking(), 1);

  // The Get operations read the store every time.
  eng::PrefsStore::SetInt(K(game::suffix::HandlingUpgradeLevel), 4);
  EXPECT_EQ(p->GetCurrentHandlingProfile().upgradeCost, 5000);
  EXPECT_EQ(p->currentHandlingIndex, 4);
  EXPECT_FLOAT_EQ(p->GetCurrentBrakingProfile().value, 0.1f);
  EXPECT_FLOAT_EQ(p->GetCurrentSpeedProfile().value, 0.1f);
}

TEST_F(UpgradesTest, StoredLevelPastTheTableAnswersLevelZero) {
  eng::PrefsStore::SetInt(K(game::suffix::BrakingUpgradeLevel), 6);
  VehicleProfile* p = Spawn();
  EXPECT_EQ(p->GetCurrentBrakingProfile().upgradeCost, 1000);
  EXPECT_EQ(p->currentBrakingIndex, 0);
  EXPECT_TRUE(game.log().Contains("TestTractor: stored braking level 6 is outside its table of 6 levels; using level 0",
                                  eng::LogLevel::Info));
}
