// The upgrade rows and the tuning screen through the garage.

#include <gtest/gtest.h>

#include "garage/workshop_rig.h"
#include "platform/core/prefs_store.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "platform/vehiclephysics/vehicle_wheel.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using game::MenuManager;
using game::VehicleUpgradeItem;
using garage_rig::Rig;
using garage_rig::RigOptions;
using garage_rig::Workshop;
using testing_support::GameFixture;

// The upgrade tests buy levels with OnUpgradeButtonClick, where 0 is speed and 1 is handling, and
// check the row, the slider, the balance and the stored level. Levels builds their tables: entry i
// has the value 0.1 * (i + 1) and the cost 1000 * (i + 1), so entry 4 is 0.5 for 5000. A level is
// an index into such a table, which makes the last entry the maximum. The tuning test changes the
// wheels directly, then either goes back to restore them or confirms to pay and store.
std::vector<game::VehicleUpgradeProfile> Levels(int n) {
  std::vector<game::VehicleUpgradeProfile> out;
  for (int i = 0; i < n; ++i) out.push_back({0.1f * static_cast<float>(i + 1), 1000 * (i + 1)});
  return out;
}

std::string Price(VehicleUpgradeItem* row) { return row->upgradeBtnText->text; }
bool ButtonShown(VehicleUpgradeItem* row) { return row->upgradeBtn->gameObject()->activeSelf(); }

// Opens the upgrade screen on a tractor with tables of a chosen length. The members are built in
// the order written, and that order matters: the game comes first, and the workshop has to exist
// before the rig asks it for options.
struct UpgradeRig {
  GameFixture game{{.gameScenes = false}};
  Workshop w;
  Rig rig{w.Options()};
  MenuManager* m = nullptr;
  game::VehicleProfile* t = nullptr;
  // A handlingLevels of -1 means the same length as the other tables. Any value from 0 up gives
  // handling a table of its own length.
  explicit UpgradeRig(int levels = 5, int handlingLevels = -1, int coins = 100000) {
    // Has to come before Load, which takes the balance from the preferences.
    PrefsStore::SetInt("TOTAL_CURRENCY", coins);
    m = rig.Load(game);
    t = m->CurrentVehicle();
    t->upgradeSpeedLvls = Levels(levels);
    t->upgradeHandlingLvls = Levels(handlingLevels < 0 ? levels : handlingLevels);
    t->upgradeBrakingLvls = Levels(levels);
    // The tables were replaced after Load had set the tractor up, so it is initialised again
    // before the rows are shown.
    m->InitVehicle();
    m->ChangeScreen(9);
  }
};

TEST(GarageUpgrades, FiveLevelsClimbToMaxedWithTheBarAtTheLastEntry) {
  UpgradeRig u(5);
  VehicleUpgradeItem* row = u.m->speedStateTrans.get();
  EXPECT_EQ(row->lvlText->text, "LVL-0");
  EXPECT_EQ(Price(row), "COST: 1000");
  EXPECT_TRUE(ButtonShown(row));
  int spent = 0;
  for (int i = 0; i < 4; ++i) {
    // The price comes from the entry of the current level, the value from the entry reached. Four
    // purchases cost 1000 + 2000 + 3000 + 4000 = 10000, and the 5000 of entry 4 is not charged, as
    // there is no level after it.
    spent += 1000 * (i + 1);
    u.m->OnUpgradeButtonClick(0);
    EXPECT_EQ(PrefsStore::GetInt(u.t->Key(game::suffix::SpeedUpgradeLevel)), i + 1);
    EXPECT_EQ(u.m->speedSlider->value(), u.t->upgradeSpeedLvls[i + 1].value);
  }
  EXPECT_EQ(row->lvlText->text, "MAXED") << "at once, on the screen";
  EXPECT_FALSE(ButtonShown(row));
  EXPECT_FLOAT_EQ(u.m->speedSlider->value(), 0.5f) << "entry 4";
  EXPECT_EQ(u.m->totalCurrency, 100000 - spent);
  u.m->OnUpgradeButtonClick(0);  // maxed: nothing
  EXPECT_EQ(u.m->totalCurrency, 100000 - spent);
  EXPECT_EQ(PrefsStore::GetInt(u.t->Key(game::suffix::SpeedUpgradeLevel)), 4);
  EXPECT_EQ(u.m->handlingStateTrans->lvlText->text, "LVL-0") << "the other kinds are their own";
}

TEST(GarageUpgrades, PricesTurnRedWhenTheNextLevelIsOutOfReach) {
  UpgradeRig u(5, -1, 2500);
  for (auto* row : {u.m->speedStateTrans.get(), u.m->handlingStateTrans.get(), u.m->brakingStateTrans.get()})
    EXPECT_EQ(row->upgradeBtnText->color, u.m->defaultUpgradeButtonColor);
  u.m->OnUpgradeButtonClick(1);  // 1000 paid, 1500 left; handling's next costs 2000
  EXPECT_EQ(u.m->totalCurrency, 1500);
  EXPECT_EQ(u.m->handlingStateTrans->upgradeBtnText->color, u.m->OutOfMoneyUpgradeButtonColor);
  // Speed is still at level 0, and its 1000 is within the 1500 left, so the rows are coloured each
  // by its own next price.
  EXPECT_EQ(u.m->speedStateTrans->upgradeBtnText->color, u.m->defaultUpgradeButtonColor);
  u.m->OnUpgradeButtonClick(1);
  EXPECT_EQ(u.m->msgText->text, "YOU DONT HAVE ENOUGH CREDIT");
  EXPECT_EQ(PrefsStore::GetInt(u.t->Key(game::suffix::HandlingUpgradeLevel)), 1);
}

// Content refuses such a tractor; should one get through, no kind reads
// past its own table.
TEST(GarageUpgrades, AShortTableIsNeverReadPastItsEnd) {
  UpgradeRig u(5, 3);
  // Three entries allow two purchases, to levels 1 and 2. The other four clicks must do nothing,
  // and the slider stays at entry 2, which is 0.3.
  for (int i = 0; i < 6; ++i) u.m->OnUpgradeButtonClick(1);
  EXPECT_EQ(PrefsStore::GetInt(u.t->Key(game::suffix::HandlingUpgradeLevel)), 2);
  EXPECT_EQ(u.m->handlingStateTrans->lvlText->text, "MAXED");
  EXPECT_FLOAT_EQ(u.m->handlingSlider->value(), 0.3f);
}

float Camber(game::VehicleProfile* t, eng::WheelCorner c) { return t->carController->Wheel(c)->camber; }
// The suspension value runs the opposite way to the spring's target: 0.9 gives a target of 0.1.
// With no tuning stored the target is 0.5.
float Target(game::VehicleProfile* t, eng::WheelCorner c) {
  return t->carController->Wheel(c)->wheelCollider()->suspensionSpring.targetPosition;
}

TEST(GarageTuning, TabsPickTheAxlesConfirmPaysAndBackRestores) {
  GameFixture game({.gameScenes = false});
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  game::VehicleProfile* t = m->CurrentVehicle();
  m->ChangeScreen(1);
  m->OnItemClick(6);  // tuning
  ASSERT_EQ(m->currentScreenIndex, 22);
  // Stops the test here if the tabs are missing, since the next line indexes into them.
  ASSERT_EQ(rig.VisibleTabs().size(), 3u);
  EXPECT_EQ(rig.VisibleTabs()[1]->titleText->text, "FRONT");
  EXPECT_EQ(m->tuningCostText->color, eng::vec4(1, 1, 1, 1));

  rig.TapTab(1);  // FRONT only
  m->CamberTuninig(-4.f);
  EXPECT_FLOAT_EQ(Camber(t, eng::WheelCorner::FrontLeft), -4.f);
  EXPECT_FLOAT_EQ(Camber(t, eng::WheelCorner::FrontRight), -4.f);
  EXPECT_FLOAT_EQ(Camber(t, eng::WheelCorner::RearLeft), 0.f);
  // With all wheels chosen, the camber of 2 also replaces the -4 given to the front, so the
  // earlier choice of axle leaves nothing behind.
  rig.TapTab(0);  // All
  m->SuspensionTuninig(0.9f);
  m->CamberTuninig(2.f);
  EXPECT_FLOAT_EQ(Camber(t, eng::WheelCorner::RearRight), 2.f);
  EXPECT_FLOAT_EQ(Camber(t, eng::WheelCorner::FrontLeft), 2.f);
  EXPECT_NEAR(Target(t, eng::WheelCorner::RearLeft), 0.1f, 1e-6f);

  rig.Back();  // not bought: stored tuning (none) again
  EXPECT_FLOAT_EQ(Camber(t, eng::WheelCorner::FrontLeft), 0.f);
  EXPECT_FLOAT_EQ(Target(t, eng::WheelCorner::RearLeft), 0.5f);
  EXPECT_EQ(m->totalCurrency, 100000);

  // The back move led to the customise menu, where card 6 opens tuning again.
  m->OnItemClick(6);
  m->SuspensionTuninig(0.9f);
  m->ConfirmTuninig();
  // Nothing has changed since the first confirmation, and it is still charged: 100000 - 2 * 2000 =
  // 96000.
  m->ConfirmTuninig();
  EXPECT_EQ(m->totalCurrency, 96000) << "2000 per confirmation";
  EXPECT_FLOAT_EQ(PrefsStore::GetFloat(t->Key(game::suffix::SuspensionTuningRear)), 0.9f);
  rig.Back();
  EXPECT_NEAR(Target(t, eng::WheelCorner::RearLeft), 0.1f, 1e-6f) << "bought: it stays";
}

}  // namespace
