// Every shipped tractor through the profile: a copy with every slot stored
// as a real item starts with all of it placed and no error line, and the
// Tochan reset then gives the factory look.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "playerdata/constants.h"
#include "scenes/content/game_content.h"
#include "support/game_fixture.h"
#include "vehicle/tire_profile.h"
#include "vehicle/vehicle_profile.h"

using game::VehicleProfile;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

// Item 1 (or the last one) of every list, both decals, a speed level and
// the most silencers the mounts take.
void StoreRealItems(const VehicleProfile& p) {
  using namespace game::suffix;
  // Stores index 2 where the list has three or more items and index 1 where it has two. A list
  // that is missing or has a single item stores nothing, since there is no choice beyond entry 0.
  auto set = [&](const char* s, const game::ModificationList& list) {
    const int n = list ? static_cast<int>(list->items.size()) : 0;
    if (n > 1) eng::PrefsStore::SetInt(game::VehicleKey(p.vehicleName, s), std::min(2, n - 1));
  };
  set(Bumper, p.bumperProfile);
  set(Roof, p.roofProfile);
  set(Woofer, p.wooferProfile);
  set(Steering, p.steeringProfile);
  set(Silencer, p.silencerProfile);
  // The loop index is part of the key, so four silencer accessories are stored, one under each
  // number from 0 to 3.
  for (int k = 0; k < 4; ++k)
    set((std::string(SilencerAccessories) + std::to_string(k)).c_str(), p.silencerAccessoriesList);
  set(BumperAccessoryTop, p.bumperAccessoriesList);
  set(BumperAccessoryBottom, p.bumperAccessoriesList);
  set(BumperAccessoryTopLeft, p.bumperAccessoriesFlagsList);
  set(BumperAccessoryTopRight, p.bumperAccessoriesFlagsList);
  set(BumperChains, p.bumperChainsList);
  set(MudguardRod, p.mudguardRodList);
  set(FrontIndicatorLight, p.frontIndicatorLightList);
  set(RearIndicatorLight, p.rearIndicatorLightList);
  set(TireFront, p.tireList);
  set(RimFront, p.rimList);
  set(WheelSpinnerFront, p.wheelSpinnerList);
  set(WheelSpinnerRear, p.wheelSpinnerList);
  set(WheelLedFront, p.wheelLedList);
  set(WheelLedRear, p.wheelLedList);
  // One silencer for each mount, so no mount stays empty.
  eng::PrefsStore::SetInt(game::VehicleKey(p.vehicleName, SilencerQuantity), static_cast<int>(p.silencerRoot.size()));
  eng::PrefsStore::SetInt(game::VehicleKey(p.vehicleName, DecalFrontBumper), 2);
  eng::PrefsStore::SetInt(game::VehicleKey(p.vehicleName, DecalMusicSystem), 1);
  eng::PrefsStore::SetString(game::VehicleKey(p.vehicleName, DecalTextFrontBumper), "JAI KISAN");
  eng::PrefsStore::SetInt(game::VehicleKey(p.vehicleName, SpeedUpgradeLevel), 2);
}

}  // namespace

TEST(ShippedTractorsProfile, EveryTractorShowsAFullyStoredLookAndTheTochanLook) {
  GameFixture game{FixtureOptions{.gameScenes = false, .runObjects = false}};
  game::GameContent content;
  content.Load(eng::Paths::contentPath());
  ASSERT_TRUE(content.ok());
  auto list = content.vehicleList();
  ASSERT_TRUE(list);
  ASSERT_FALSE(list->vehicleTemplates.empty());
  for (const auto& tpl : list->vehicleTemplates) {
    SCOPED_TRACE(tpl->name());
    // A first copy is made only to read its name, lists and top speed. The choices are stored
    // under that name, and the copy made afterwards is the one that starts with them.
    eng::GameObject* probe = eng::Instantiate(*tpl);
    StoreRealItems(*probe->GetComponent<VehicleProfile>());
    // Read before any frame is stepped, so the stored speed level is not yet part of it.
    const float templateSpeed = probe->GetComponent<eng::VehicleController>()->maxspeed;
    eng::Destroy(probe);

    // Only messages from the second copy count. The log is not cleared again, so the later check
    // covers both its start and the reset.
    game.log().Clear();
    eng::GameObject* go = eng::Instantiate(*tpl, {0, 0, 0}, eng::quat(1, 0, 0, 0));
    game.StepFrames(1);
    auto* p = go->GetComponent<VehicleProfile>();
    EXPECT_EQ(game.log().Count(eng::LogLevel::Error), 0);
    EXPECT_TRUE(p->current_Bumper_Go);
    EXPECT_TRUE(p->currentBumperProfile) << "the stored bumper has attach points";
    // An empty slot is accepted only when the chosen list item has no template to place.
    EXPECT_TRUE(p->current_BumperAccessories_Top_Go ||
                !p->bumperAccessoriesList->items[p->bumperAccessories_Top_Index].itemTemplate);
    EXPECT_TRUE(p->current_Woofer_Go);
    EXPECT_TRUE(p->current_Roof_Go);
    // silencerQtty holds the silencers beyond the first, so four filled mounts give three entries.
    EXPECT_EQ(p->silencerQtty.size() + 1, p->silencerRoot.size());
    for (auto* tyre : {&p->current_Tire_FL_Go, &p->current_Tire_FR_Go, &p->current_Tire_RL_Go, &p->current_Tire_RR_Go})
      EXPECT_TRUE(*tyre);
    EXPECT_TRUE(p->decalTextTempGo && p->decalTextTempGo->activeSelf()) << "the bumper's text decal";
    // The stored speed level 2 must add exactly 20 to the template's top speed.
    EXPECT_FLOAT_EQ(p->carController->maxspeed, templateSpeed + 20.f);

    p->ResetToDefaultsTochan();
    EXPECT_EQ(game.log().Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(p->tireFrontIndex, 0);
    // Front and rear tyres have different defaults in the shared list: item 0 in front and item 2
    // behind.
    EXPECT_EQ(p->tireRearIndex, 2);
    EXPECT_EQ(p->rimRearIndex, 0);
    // The reset hides the bumper but keeps its object, whereas the extra silencers leave their
    // list altogether.
    EXPECT_FALSE(p->current_Bumper_Go->activeSelf());
    EXPECT_TRUE(p->silencerQtty.empty());
    eng::Destroy(go);
    game.StepFrames(1);
  }
}
