// Coin and premium balances of the garage: what the labels show, the price
// check every purchase goes through, and the full reset.

#include <gtest/gtest.h>

#include "garage/garage_rig.h"
#include "platform/core/prefs_store.h"

namespace {

using eng::PrefsStore;
using garage_rig::Rig;
using testing_support::GameFixture;

// Checks that a balance agrees in the places that hold it: the manager's total, the label on
// screen and the stored key. The garage reads the store when it loads and falls back to 100000
// coins and 0 premium, so tests that need other stored balances write them before rig.Load. Coins
// can be refused and premium cannot, while a reset clears the store and leaves the running garage
// as it was.
TEST(GarageCoins, FirstStartShowsTheStartingBalances) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  EXPECT_EQ(m->currencyText->text, "100000");
  EXPECT_EQ(m->diamondText->text, "0");
  EXPECT_EQ(m->totalCurrency, 100000);
  EXPECT_FALSE(PrefsStore::HasKey("TOTAL_CURRENCY")) << "showing the balance stores nothing";
}

TEST(GarageCoins, DeductCurrencyAcceptsExactlyWhatTheBalanceCovers) {
  struct Case {
    int balance, price;
    bool paid;
    int stored;  // -1: the key stays absent
  };
  const Case cases[] = {
      {5000, 5000, true, 0},    // equal to the balance: accepted, leaves 0
      {5000, 5001, false, -1},  // one coin above: refused, nothing stored
      {5000, 0, true, 5000},    // free
      {0, 1, false, -1},
  };
  for (const Case& k : cases) {
    GameFixture game({.gameScenes = false});
    Rig rig;
    auto* m = rig.Load(game);
    // Set in memory after loading, so the store still has no balance key and its absence later
    // proves that a refusal wrote nothing.
    m->totalCurrency = k.balance;
    // Cleared so that the text read below can come only from this call.
    m->msgText->text = "";
    const bool paid = m->DeductCurrency(k.price, m->totalCurrency);
    SCOPED_TRACE("balance " + std::to_string(k.balance) + " price " + std::to_string(k.price));
    EXPECT_EQ(paid, k.paid);
    if (k.stored < 0) {
      EXPECT_FALSE(PrefsStore::HasKey("TOTAL_CURRENCY"));
      EXPECT_EQ(m->totalCurrency, k.balance);
      EXPECT_EQ(m->msgText->text, "YOU DONT HAVE ENOUGH CREDIT");
      EXPECT_FLOAT_EQ(m->mgsTimer, 4.f);
    } else {
      // The default of -7 matches no case, so a missing key cannot pass for a stored 0.
      EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", -7), k.stored);
      EXPECT_EQ(m->currencyText->text, std::to_string(k.stored));
      EXPECT_EQ(m->msgText->text, "") << "a purchase that goes through shows no message";
    }
  }
}

TEST(GarageCoins, PremiumBalanceAddsAndDeductsWithoutAFloor) {
  GameFixture game({.gameScenes = false});
  PrefsStore::SetInt("TOTAL_PREMIUM_CURRENCY", 10);
  Rig rig;
  auto* m = rig.Load(game);
  EXPECT_EQ(m->diamondText->text, "10");
  m->AddPremiumCurrency(5);
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_PREMIUM_CURRENCY"), 15);
  EXPECT_EQ(m->diamondText->text, "15");
  m->DeductPremiumCurrency(3);
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_PREMIUM_CURRENCY"), 12);
  EXPECT_EQ(m->diamondText->text, "12");
  // 12 - 20 = -8: the deduction goes through although the balance does not cover it.
  m->DeductPremiumCurrency(20);
  EXPECT_EQ(m->diamondText->text, "-8") << "premium has no balance check";
}

TEST(GarageCoins, AddCurrencyStoresAndShowsTheSum) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  // No balance is stored yet, so the sum starts from the default: 100000 + 2500 = 102500.
  m->AddCurrency(2500);
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 102500);
  EXPECT_EQ(m->currencyText->text, "102500");
}

TEST(GarageCoins, ResetUserDataLeavesTheLabelsUntilTheGarageStartsAgain) {
  GameFixture game({.gameScenes = false});
  PrefsStore::SetInt("TOTAL_CURRENCY", 4321);
  PrefsStore::SetInt("Rig1_UNLOCKED", 1);
  Rig rig;
  auto* m = rig.Load(game);
  EXPECT_EQ(m->currencyText->text, "4321");
  m->ResetUserData();
  EXPECT_FALSE(PrefsStore::HasKey("TOTAL_CURRENCY"));
  EXPECT_FALSE(PrefsStore::HasKey("Rig1_UNLOCKED"));
  EXPECT_EQ(m->currencyText->text, "4321") << "nothing in memory changes";
  EXPECT_EQ(m->totalCurrency, 4321);

  // Loading the scene makes a new manager that reads the emptied store. `m` belongs to the earlier
  // scene, so the manager is looked up again.
  game.LoadScene(garage_rig::kRigScene);
  game.StepFrames(1);
  auto* again = game.Find<game::MenuManager>(true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->currencyText->text, "100000");
}

}  // namespace
