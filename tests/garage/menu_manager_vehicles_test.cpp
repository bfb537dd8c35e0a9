// Browsing and buying tractors on the garage home.

#include <gtest/gtest.h>

#include "driving/character_manager.h"
#include "garage/garage_rig.h"
#include "platform/core/prefs_store.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclephysics/reference_vehicles.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using garage_rig::Rig;
using garage_rig::RigOptions;
using testing_support::GameFixture;

// The tests step through the tractors with the next and previous buttons, buy them and press Play,
// then check what is shown and what is stored. currentVehicleIndex decides which profile is
// active, and the name, the price, the lock buttons and the driver follow it. Balance and selected
// index are read from the preferences during Load, so a test has to set them before that call.
// BuyVehicle stores the unlock, while the selected index is stored by PlayButton. The last test
// runs real physics to see that the displayed tractor is kept from sleeping.
const eng::vec4 kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1};

// Counts the active tractors instead of checking one, so a tractor left on after browsing shows up
// as a 2. Empty entries are skipped.
int ActiveTractors(const game::MenuManager& m) {
  int n = 0;
  for (auto& p : m.vehicleProfile)
    if (p && p->gameObject()->activeSelf()) ++n;
  return n;
}

TEST(GarageVehicles, BrowsingStopsAtBothEndsAndShowsOneTractor) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  // The loop below indexes up to 3, so the test stops here if the rig has fewer tractors.
  ASSERT_EQ(m->vehicleProfile.size(), 4u);
  EXPECT_EQ(m->vehicleNameText->text, "Rig0");
  m->PreviousVehicleButton();
  EXPECT_EQ(m->currentVehicleIndex, 0) << "no wrap-around at the start";
  EXPECT_EQ(ActiveTractors(*m), 1);
  for (int i = 1; i < 4; ++i) {
    m->NextVehicleButton();
    EXPECT_EQ(m->currentVehicleIndex, i);
    EXPECT_EQ(m->vehicleNameText->text, "Rig" + std::to_string(i));
    EXPECT_EQ(ActiveTractors(*m), 1);
    EXPECT_TRUE(m->vehicleProfile[i]->gameObject()->activeSelf());
  }
  m->NextVehicleButton();
  EXPECT_EQ(m->currentVehicleIndex, 3) << "no wrap-around at the end";
  EXPECT_EQ(ActiveTractors(*m), 1);
}

TEST(GarageVehicles, PriceShowsRedExactlyWhenTheBalanceFallsShort) {
  GameFixture game({.gameScenes = false});
  // Equal to the third price on purpose: 60000 against 60000 is affordable and stays white, and
  // 150000 is the first to turn red.
  PrefsStore::SetInt("TOTAL_CURRENCY", 60000);
  Rig rig;  // prices 0, 20000, 60000, 150000
  auto* m = rig.Load(game);
  const struct {
    int index;
    std::string text;
    eng::vec4 color;
  } expected[] = {{1, "COST: 20000", kWhite}, {2, "COST: 60000", kWhite}, {3, "COST: 150000", kRed}};
  // The rows must be in rising order, because the inner loop can only move forward.
  for (const auto& e : expected) {
    while (m->currentVehicleIndex < e.index) m->NextVehicleButton();
    EXPECT_EQ(m->vehicleCostText->text, e.text);
    EXPECT_EQ(m->vehicleCostText->color, e.color) << e.text;
  }
}

TEST(GarageVehicles, TheFirstPriceIsColouredAgainstTheRealBalance) {
  GameFixture game({.gameScenes = false});
  PrefsStore::SetInt("Selected_Vehicle_Index", 1);  // 20000 coins, balance 100000
  Rig rig;
  auto* m = rig.Load(game);
  EXPECT_EQ(m->vehicleCostText->text, "COST: 20000");
  EXPECT_EQ(m->vehicleCostText->color, kWhite) << "read before colouring, not against 0";
}

TEST(GarageVehicles, BuyingSwapsTheControlGroupsAtOnce) {
  struct Case {
    int balance, price;
    bool bought;
    int left;
  };
  // The first two rows sit on either side of the limit: an exact balance buys and leaves 0, one
  // coin less is refused and keeps 19999. In the third a free tractor still starts locked and has
  // to be bought, at no cost.
  const Case cases[] = {{20000, 20000, true, 0}, {19999, 20000, false, 19999}, {500, 0, true, 500}};
  for (const Case& k : cases) {
    SCOPED_TRACE("balance " + std::to_string(k.balance) + " price " + std::to_string(k.price));
    // Made anew for each row, since the second expects tractor 1 to be locked again after the
    // first has bought it.
    GameFixture game({.gameScenes = false});
    PrefsStore::SetInt("TOTAL_CURRENCY", k.balance);
    Rig rig(RigOptions{.prices = {0, k.price, 1, 1}});
    auto* m = rig.Load(game);
    m->NextVehicleButton();
    EXPECT_TRUE(m->lockVehicleButtons->activeSelf());
    EXPECT_FALSE(m->unlockVehicleButtons->activeSelf());
    // Cleared so that an empty text after a purchase shows that no refusal was given.
    m->msgText->text = "";
    m->BuyVehicle();
    EXPECT_EQ(m->totalCurrency, k.left);
    EXPECT_EQ(PrefsStore::GetInt("Rig1_UNLOCKED"), k.bought ? 1 : 0);
    EXPECT_EQ(m->lockVehicleButtons->activeSelf(), !k.bought);
    EXPECT_EQ(m->unlockVehicleButtons->activeSelf(), k.bought);
    EXPECT_EQ(m->msgText->text, k.bought ? "" : "YOU DONT HAVE ENOUGH CREDIT");
    if (k.bought) {
      m->BuyVehicle();
      EXPECT_EQ(m->totalCurrency, k.left) << "an owned tractor is not paid for again";
    }
  }
}

TEST(GarageVehicles, OnlyPlayStoresTheTractorShownAtTheNextStart) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  for (int i = 0; i < 3; ++i) m->NextVehicleButton();
  game.LoadScene(garage_rig::kRigScene);  // left without Play
  game.StepFrames(1);
  // Loading the scene again replaces the manager, so the old pointer must not be used any more.
  // The frame stepped before this lets the new one start up.
  m = game.Find<game::MenuManager>(true);
  EXPECT_EQ(m->currentVehicleIndex, 0);
  // Browsing must not even create the key, so a later start cannot mistake the last tractor looked
  // at for a choice.
  EXPECT_FALSE(PrefsStore::HasKey("Selected_Vehicle_Index"));

  for (int i = 0; i < 3; ++i) m->NextVehicleButton();
  m->PlayButton();
  EXPECT_EQ(m->currentScreenIndex, 12);
  EXPECT_EQ(PrefsStore::GetInt("Selected_Vehicle_Index"), 3);
  game.LoadScene(garage_rig::kRigScene);
  game.StepFrames(1);
  m = game.Find<game::MenuManager>(true);
  EXPECT_EQ(m->currentVehicleIndex, 3);
  EXPECT_EQ(m->vehicleNameText->text, "Rig3");
  EXPECT_TRUE(m->vehicleProfile[3]->gameObject()->activeSelf());
}

TEST(GarageVehicles, AStoredIndexPastTheListShowsTheFirstTractor) {
  GameFixture game({.gameScenes = false});
  // With four tractors the valid indices are 0 to 3. A stored 9 must fall back to 0 and leave a
  // line in the log.
  PrefsStore::SetInt("Selected_Vehicle_Index", 9);
  Rig rig;
  auto* m = rig.Load(game);
  EXPECT_EQ(m->currentVehicleIndex, 0);
  EXPECT_EQ(ActiveTractors(*m), 1);
  EXPECT_TRUE(game.log().ContainsText("outside the tractor list"));
}

TEST(GarageVehicles, TheDriverSitsOnWhicheverTractorIsShown) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  ASSERT_TRUE(m->driverMotor);
  EXPECT_EQ(m->driverMotor->followTransform.get(), m->vehicleProfile[0]->playerRoot.get());
  m->NextVehicleButton();
  EXPECT_EQ(m->driverMotor->followTransform.get(), m->vehicleProfile[1]->playerRoot.get());
  // The driver's target changes at once with the button, but the position is compared only after a
  // frame in which the driver can move there.
  game.StepFrames(1);
  EXPECT_NEAR(glm::distance(m->driverMotor->transform()->position(), m->vehicleProfile[1]->playerRoot->position()), 0.f,
              1e-4f);
}

TEST(GarageVehicles, TheTractorOnDisplayIsKeptAwake) {
  // At rest a body falls asleep after a couple of seconds; the garage wakes
  // the one on display again at once, so it never stays asleep.
  GameFixture game({.gameScenes = false});
  // The usual tractors are left out in favour of a full physics vehicle, and the floor gives it
  // something to come to rest on.
  Rig rig(RigOptions{.tractors = 0, .floor = true});
  // Added before Load, which builds the garage's tractors from this list. The profile is attached
  // here because the reference tractor is built without one, and the garage works through
  // profiles.
  rig.list->vehicleTemplates.push_back(std::make_shared<eng::FunctionTemplate>("Reference", [](eng::Transform*) {
    eng::GameObject* go = eng::BuildReferenceTractor({.visuals = false, .sounds = false});
    go->AddComponent<game::VehicleProfile>()->vehicleName = "Reference";
    return go;
  }));
  auto* m = rig.Load(game);
  auto* rb = m->CurrentVehicle()->gameObject()->GetComponent<eng::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  // The same tractor standing in the yard without the garage's care.
  eng::GameObject* other = eng::BuildReferenceTractor({.position = {12, 0, 0}, .visuals = false, .sounds = false});
  auto* otherRb = other->GetComponent<eng::Rigidbody>();
  // Gives both tractors time to settle and fall asleep before counting begins.
  game.StepSeconds(4.f);
  int asleep = 0, otherAsleep = 0;
  // Sleep is counted over 240 frames because a single look could hit the moment between dozing off
  // and being woken. The tractor in the yard shows that sleep would happen at all: it must sleep
  // in more than 200 frames, the displayed one in at most 12, a twentieth.
  for (int i = 0; i < 240; ++i) {
    game.StepFrames(1);
    if (rb->IsSleeping()) ++asleep;
    if (otherRb->IsSleeping()) ++otherAsleep;
  }
  EXPECT_GT(otherAsleep, 200) << "left alone, a tractor at rest sleeps";
  EXPECT_LE(asleep, 12) << "the one on display is woken within a frame each time it dozes off";
}

}  // namespace
