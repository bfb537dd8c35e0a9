// A purchase the store cannot save (full disk, storage gone) is not shown as
// a success: nothing is charged, nothing is owned, the message line says so,
// and the file keeps what it had.

#include <gtest/gtest.h>

#include <functional>

#include "garage/garage_rig.h"
#include "platform/core/prefs_store.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using game::MenuManager;
using garage_rig::Rig;
using testing_support::GameFixture;

// Each case makes one change through the controller while writes fail, then all of them go through
// the same checks of the labels, the fields and the reopened file.
TEST(GarageFailedSave, NothingIsChargedOrOwnedAndTheMessageSaysSo) {
  struct Case {
    const char* what;
    std::function<void(MenuManager*, Rig&)> act;
    const char* message;
  };
  const Case cases[] = {
      {"tractor",
       [](MenuManager* m, Rig&) {
         // The tractor costs 20000 of the 50000 coins, so the purchase is affordable and only the
         // failed write can stop it.
         m->NextVehicleButton();  // 20000 coins, locked
         m->BuyVehicle();
         EXPECT_FALSE(m->CurrentVehicle()->isUnlocked);
         EXPECT_TRUE(m->lockVehicleButtons->activeSelf());
       },
       "COULD NOT SAVE - NOTHING WAS CHARGED"},
      {"bumper",
       [](MenuManager* m, Rig& rig) {
         m->ChangeScreen(3);
         rig.TapCard(2);
         m->ListViewConfirm();
       },
       "COULD NOT SAVE - NOTHING WAS CHARGED"},
      {"payment alone", [](MenuManager* m, Rig&) { EXPECT_FALSE(m->DeductCurrency(300, m->totalCurrency)); },
       "COULD NOT SAVE - NOTHING WAS CHARGED"},
      {"coins added", [](MenuManager* m, Rig&) { m->AddCurrency(300); }, "COULD NOT SAVE - NOTHING WAS CHARGED"},
      {"premium", [](MenuManager* m, Rig&) { m->AddPremiumCurrency(3); }, "COULD NOT SAVE - NOTHING WAS CHARGED"},
      {"reset", [](MenuManager* m, Rig&) { m->ResetUserData(); }, "COULD NOT SAVE - NOTHING WAS RESET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture game({.gameScenes = false});
    // The balances are stored before the scene loads and while writes still work, so the menu
    // starts from them and the file has something to keep.
    PrefsStore::SetInt("TOTAL_CURRENCY", 50000);
    PrefsStore::SetInt("TOTAL_PREMIUM_CURRENCY", 7);
    Rig rig;
    auto* m = rig.Load(game);
    // Cleared so that a message left from the start cannot pass for the one the action should
    // give.
    m->msgText->text = "";
    PrefsStore::backend().FailWritesForTesting(true);
    c.act(m, rig);
    PrefsStore::backend().FailWritesForTesting(false);
    EXPECT_EQ(m->msgText->text, c.message);
    EXPECT_EQ(m->totalCurrency, 50000);
    EXPECT_EQ(m->currencyText->text, "50000");
    EXPECT_EQ(m->diamondText->text, "7");
    // Reopening makes the checks below read what reached the file, not values still held in
    // memory.
    game.ReopenPrefs();
    EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 50000);
    EXPECT_EQ(PrefsStore::GetInt("TOTAL_PREMIUM_CURRENCY"), 7);
    // The keys must be absent altogether; a stored 0 would fail here as well.
    EXPECT_FALSE(PrefsStore::HasKey("Rig1_UNLOCKED"));
    EXPECT_FALSE(PrefsStore::HasKey("Rig0_BUMPER"));
  }
}

TEST(GarageFailedSave, APurchaseReachesTheFileWhole) {
  GameFixture game({.gameScenes = false});
  PrefsStore::SetInt("TOTAL_CURRENCY", 50000);
  Rig rig;
  auto* m = rig.Load(game);
  m->NextVehicleButton();
  m->BuyVehicle();
  // Back to Rig0 before buying the bumper, so the two purchases land under different tractors'
  // keys. The balance ends at 50000 - 20000 - 200 = 29800.
  m->PreviousVehicleButton();
  m->ChangeScreen(3);
  rig.TapCard(2);  // 200
  m->ListViewConfirm();
  game.ReopenPrefs();
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 50000 - 20000 - 200);
  EXPECT_EQ(PrefsStore::GetInt("Rig1_UNLOCKED"), 1);
  EXPECT_EQ(PrefsStore::GetInt("Rig0_BUMPER"), 2);
}

TEST(GarageFailedSave, TheMessageLineSaysOnceThatProgressCannotBeSaved) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  game.StepSeconds(3.f);  // no message at start
  // A timer below zero means no message is showing, which is the state the last check compares
  // with.
  ASSERT_LT(m->mgsTimer, 0.f);
  PrefsStore::backend().FailWritesForTesting(true);
  // Any stored value will do: the warning comes from the failed write itself, not from a purchase.
  PrefsStore::SetFloat("Music_Volume", 0.5f);
  game.StepFrames(1);
  EXPECT_EQ(m->msgText->text, "PROGRESS CANNOT BE SAVED: WRITES FAIL");
  game.StepSeconds(3.f);
  // The wait before this let the first warning run out, so a timer above zero after this second
  // failed write could only come from a new message.
  PrefsStore::SetFloat("Music_Volume", 0.25f);
  game.StepSeconds(1.f);
  EXPECT_LT(m->mgsTimer, 0.f) << "told once, not at every failed write";
  PrefsStore::backend().FailWritesForTesting(false);
}

}  // namespace
