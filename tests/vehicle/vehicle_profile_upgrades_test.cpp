// Upgrade tables and levels, tuning, sounds, the wheelie pose and the
// Tochan opponent's factory look.

#include <gtest/gtest.h>

#include "platform/core/prefs_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "playerdata/constants.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

using namespace tractor_fixture;
using game::VehicleKey;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Upgrade purchases write to the store, so levels persist beyond the tractor that made them; each
// test sets up the stored values it needs.
class UpgradesTest : public TractorTest {};

}  // namespace

TEST_F(UpgradesTest, CreationTablesAndLevels) {
  VehicleProfile* p = Spawn();
  const float values[6] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};
  // The three tables are created alike: values rise in steps of 0.05, and the cost is 1000 times
  // the position counted from one, so index 4 costs 5000.
  for (const auto* table : {&p->upgradeSpeedLvls, &p->upgradeHandlingLvls, &p->upgradeBrakingLvls}) {
    ASSERT_EQ(table->size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ((*table)[i].value, values[i]);
      EXPECT_EQ((*table)[i].upgradeCost, 1000 * static_cast<int>(i + 1));
    }
  }
  // The stored level is used directly as the table index, so a tractor without upgrades answers
  // the first entry.
  game::VehicleUpgradeProfile speed = p->GetCurrentSpeedProfile();
  EXPECT_FLOAT_EQ(speed.value, 0.05f);
  EXPECT_EQ(speed.upgradeCost, 1000);
  // An upgrade returns the new level and stores it in the same call. The three kinds count
  // separately, which the different totals below confirm.
  EXPECT_EQ(p->UpgradeSpeed(), 1);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::SpeedUpgradeLevel)), 1);
  EXPECT_EQ(p->UpgradeHandling(), 1);
  EXPECT_EQ(p->UpgradeHandling(), 2);
  EXPECT_EQ(p->UpgradeBraking(), 1);

  // The Get operations read the store every time.
  eng::PrefsStore::SetInt(K(game::suffix::HandlingUpgradeLevel), 4);
  // Level 4 was written behind the profile's back. The call answers entry 4 and also refreshes
  // currentHandlingIndex, which would otherwise stay at 2.
  EXPECT_EQ(p->GetCurrentHandlingProfile().upgradeCost, 5000);
  EXPECT_EQ(p->currentHandlingIndex, 4);
  // Braking and speed were each bought once, so both answer entry 1, value 0.1.
  EXPECT_FLOAT_EQ(p->GetCurrentBrakingProfile().value, 0.1f);
  EXPECT_FLOAT_EQ(p->GetCurrentSpeedProfile().value, 0.1f);
}

TEST_F(UpgradesTest, StoredLevelPastTheTableAnswersLevelZero) {
  // The table has six entries, so valid levels are 0 to 5 and 6 is the first one past the end.
  eng::PrefsStore::SetInt(K(game::suffix::BrakingUpgradeLevel), 6);
  VehicleProfile* p = Spawn();
  // Falling back to level 0 avoids reading past the table. The profile's index is corrected as
  // well, and the log names the tractor, the bad level and the table size.
  EXPECT_EQ(p->GetCurrentBrakingProfile().upgradeCost, 1000);
  EXPECT_EQ(p->currentBrakingIndex, 0);
  EXPECT_TRUE(game.log().Contains("TestTractor: stored braking level 6 is outside its table of 6 levels; using level 0",
                                  eng::LogLevel::Info));
}

// ---- The Tochan opponent's look ---------------------------------------------

namespace {
// Compares red, green and blue; alpha is left out.
void ExpectColor(eng::vec4 got, eng::vec4 want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
}
}  // namespace

// Two tractors with the same stored look share materials. The opponent must drop to factory parts
// and paint without changing the player's tractor, the shared materials or the store.
TEST_F(UpgradesTest, TochanOpponentGetsTheFactoryLookOnItsOwnMaterials) {
  using namespace game::suffix;
  // Stores one part index for the tractor. The values differ from the factory look, so each part
  // that the reset covers has something to undo.
  auto set = [](const char* s, int v) { eng::PrefsStore::SetInt(K(s), v); };
  set(Bumper, 1);
  set(Roof, 1);
  set(Woofer, 1);
  set(Steering, 2);
  set(BumperChains, 1);
  set(TireFront, 1);
  set(TireRear, 3);
  set(RimFront, 2);
  set(RimRear, 3);
  set(WheelSpinnerFront, 1);
  set(Silencer, 2);
  set(SilencerQuantity, 3);
  set((std::string(SilencerAccessories) + "0").c_str(), 1);
  set(MudguardRod, 2);
  set(FrontIndicatorLight, 1);
  // Red rims and blue tyres for the player, both far from the factory colours, so paint leaking
  // from one tractor to the other would be easy to see.
  eng::PrefsStore::SetString(K(RimColor), "1,0,0,1,0.9,0.9");
  eng::PrefsStore::SetString(K(TireColor), "0,0,1,1,0.9,0.9");

  // The player's tractor and the opponent are the same model.
  VehicleProfile* player = Spawn();
  // Spawned with the same name and therefore the same store keys, so the opponent starts out
  // looking like the player's tractor.
  VehicleProfile* enemy = Spawn();
  game.StepFrames(1);
  // The order matters. The player's paint goes onto the shared materials after the opponent's
  // reset, so an opponent still using them would turn red and blue and fail the checks below.
  enemy->ResetToDefaultsTochan();
  player->ResetColors();

  EXPECT_EQ(enemy->tireFrontIndex, 0);
  EXPECT_EQ(enemy->tireRearIndex, 2);
  EXPECT_EQ(enemy->rimFrontIndex, 0);
  EXPECT_EQ(enemy->rimRearIndex, 0) << "rear rim 0, not the usual default 2";
  EXPECT_EQ(enemy->current_Rim_RL_Go->name(), "rim_0");
  // The spinner reference is empty after the reset, unlike the body parts below, which are kept
  // and switched off.
  EXPECT_FALSE(enemy->current_WheelSpinner_FL_Go);
  // For these parts index 0 goes with a model that is still referenced but inactive, so code that
  // tests the reference alone would take them as fitted.
  for (auto* ref :
       {&enemy->current_Bumper_Go, &enemy->current_Roof_Go, &enemy->current_Woofer_Go, &enemy->current_Steering_Go}) {
    ASSERT_TRUE(*ref) << "hidden, not destroyed";
    EXPECT_FALSE((*ref)->activeSelf());
  }
  EXPECT_EQ(enemy->bumperIndex, 0);
  EXPECT_EQ(enemy->roofIndex, 0);
  EXPECT_EQ(enemy->wooferIndex, 0);
  EXPECT_EQ(enemy->steeringIndex, 0);
  EXPECT_EQ(enemy->bumperChains_Index, 0);
  EXPECT_EQ(enemy->silencerIndex, 0);
  // The silencer variants stay in silencerGo and the index chooses the active one, so going from 2
  // to 0 swaps which is switched on. The extra silencers and the accessory are dropped.
  EXPECT_TRUE(enemy->silencerGo[0]->activeSelf());
  EXPECT_FALSE(enemy->silencerGo[2]->activeSelf());
  EXPECT_TRUE(enemy->silencerQtty.empty());
  EXPECT_EQ(enemy->silencerAccessoriesIndex[0], 0);
  EXPECT_FALSE(enemy->current_SilencerAccessories_Go[0]);
  // Parts on the roof mount point stay as stored.
  EXPECT_EQ(enemy->mudguardRodIndex, 2);
  // Checked through the hierarchy: if the reset hid the roof by switching off the mount point,
  // these parts would vanish with it even though their own switches were on.
  EXPECT_TRUE(enemy->current_MudguardRod_Go->activeInHierarchy());
  EXPECT_TRUE(enemy->current_FrontIndicatorLight_Go->activeInHierarchy());

  // The player's paint is on the shared materials ...
  ExpectColor(content.rimMats[0]->GetColor("_Color"), {1, 0, 0, 1});
  ExpectColor(content.tireMats[0]->GetColor("_Color"), {0, 0, 1, 1});
  ExpectColor(player->current_Rim_FL_Go->GetComponent<eng::MeshRenderer>()->sharedMaterials()[0]->GetColor("_Color"),
              {1, 0, 0, 1});
  // ... while the opponent's rims, tyres and silencers show factory paint.
  auto* rim = enemy->current_Rim_FL_Go->GetComponent<eng::MeshRenderer>();
  // The rim mesh has two material slots, rim paint first and tyre colour second. Both need an own
  // material, since either could otherwise show the player's paint.
  ASSERT_EQ(rim->sharedMaterials().size(), 2u);
  EXPECT_NE(rim->sharedMaterials()[0], content.rimMats[0]);
  // The player's stored string has metallic and glossiness at 0.9, so the factory 0.5 and 0.7 also
  // show that the finish did not leak.
  ExpectColor(rim->sharedMaterials()[0]->GetColor("_Color"), {0.9f, 0.9f, 0.2f, 1});
  EXPECT_FLOAT_EQ(rim->sharedMaterials()[0]->GetFloat("_Metallic"), 0.5f);
  EXPECT_FLOAT_EQ(rim->sharedMaterials()[0]->GetFloat("_Glossiness"), 0.7f);
  ExpectColor(rim->sharedMaterials()[1]->GetColor("_Color"), {0.1f, 0.1f, 0.1f, 1});  // its tyre slot too
  auto* tyre = enemy->current_Tire_RR_Go->gameObject()->GetComponent<eng::MeshRenderer>();
  ExpectColor(tyre->sharedMaterials()[0]->GetColor("_Color"), {0.1f, 0.1f, 0.1f, 1});
  auto* silencer = enemy->silencerGo[0]->GetComponent<eng::MeshRenderer>();
  // The silencer paint is in the second slot of this mesh, so index 1 is read here.
  ExpectColor(silencer->sharedMaterials()[1]->GetColor("_Color"), {0.7f, 0.7f, 0.7f, 1});
  // Body parts that are not rims, tyres or silencers keep the shared material.
  auto* chassis = enemy->transform()->Find("Chassis")->gameObject()->GetComponent<eng::MeshRenderer>();
  // The very same material object, so later changes to the player's bumper paint show on the
  // opponent's chassis too.
  EXPECT_EQ(chassis->sharedMaterials()[0], content.bumperMats[0]);
  EXPECT_FALSE(enemy->meshRenderers.empty());
  // Nothing was stored for the opponent.
  EXPECT_EQ(eng::PrefsStore::GetInt(K(RimRear)), 3);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(Bumper)), 1);
}
