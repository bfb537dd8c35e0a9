// Lists that sell nothing by mistake: the item the tractor has on is marked
// and not sold again, and the lists of parts that hang on the bumper say so
// while there is no bumper to hang them on.

#include <gtest/gtest.h>

#include "garage/garage_rig.h"
#include "platform/core/prefs_store.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using garage_rig::Rig;
using garage_rig::RigOptions;
using testing_support::GameFixture;

constexpr int kStartCoins = 100000;

// The rig with the notice line and the purchase panel's buy control.
RigOptions WithNoticeAndBuyButton() {
  RigOptions o;
  o.extra = [](game::MenuManager& m, eng::Transform& canvas) {
    m.listNoticeText = garage_rig::Label("Notice", &canvas);
    m.listNoticeText->gameObject()->SetActive(false);
    garage_rig::ButtonObj("BuyButton", m.listViewPurchaseRoot->transform());
  };
  return o;
}

std::vector<int> FittedCards(const Rig& rig) {
  std::vector<int> out;
  for (size_t i = 0; i < rig.menu->cardPool.size(); ++i)
    if (rig.menu->cardPool[i]->IsFitted()) out.push_back(static_cast<int>(i));
  return out;
}

bool NoticeShown(const game::MenuManager& m) { return m.listNoticeText->gameObject()->activeSelf(); }

TEST(GarageHostPart, BumperListsWithoutABumperExplainAndSellNothing) {
  // Bumper 0 is none and bumper 3 has no mounts: neither carries accessories.
  for (int bumper : {0, 3}) {
    for (int screen : {26, 27, 29}) {
      SCOPED_TRACE("bumper " + std::to_string(bumper) + ", screen " + std::to_string(screen));
      GameFixture game({.gameScenes = false});
      PrefsStore::SetInt("Rig0_BUMPER", bumper);
      Rig rig(WithNoticeAndBuyButton());
      auto* m = rig.Load(game);
      m->ChangeScreen(1);
      m->ChangeScreen(screen);
      EXPECT_TRUE(rig.VisibleCards().empty());
      EXPECT_TRUE(rig.VisibleTabs().empty());
      ASSERT_TRUE(NoticeShown(*m));
      EXPECT_EQ(m->listNoticeText->text, "FIT A BUMPER FIRST");
      m->OnItemClick(1);  // a tap that would have reached a hidden card
      m->ListViewConfirm();
      EXPECT_FALSE(m->listViewPurchaseRoot->activeSelf());
      EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY", kStartCoins), kStartCoins);
      game::VehicleProfile* t = m->CurrentVehicle();
      EXPECT_FALSE(t->current_BumperAccessories_Top_Go || t->current_BumperAccessories_TopLeft_Go ||
                   t->bumperChains_Go);
    }
  }
}

TEST(GarageHostPart, FittingABumperOpensItsLists) {
  GameFixture game({.gameScenes = false});
  Rig rig(WithNoticeAndBuyButton());
  auto* m = rig.Load(game);
  m->ChangeScreen(1);
  m->ChangeScreen(29);
  ASSERT_TRUE(NoticeShown(*m));
  rig.Back();
  m->ChangeScreen(3);
  rig.TapCard(1);
  m->ListViewConfirm();
  rig.Back();
  m->ChangeScreen(29);
  EXPECT_FALSE(NoticeShown(*m));
  EXPECT_FALSE(rig.VisibleCards().empty());
  rig.TapCard(1);
  ASSERT_TRUE(m->CurrentVehicle()->bumperChains_Go);
  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("Rig0_BUMPER_CHAINS", -1), 1);
  rig.Back();
  // Previewing a bumper without mounts closes the lists again.
  m->ChangeScreen(3);
  rig.TapCard(3);
  rig.Back();
  m->ChangeScreen(29);
  EXPECT_FALSE(NoticeShown(*m)) << "leaving the bumper list put the bought bumper back";
}

TEST(GarageFitted, TheFittedItemIsMarkedAndNotSoldAgain) {
  GameFixture game({.gameScenes = false});
  Rig rig(WithNoticeAndBuyButton());
  auto* m = rig.Load(game);
  auto buyShown = [m] { return m->listViewBuyButton->activeSelf(); };
  m->ChangeScreen(1);
  m->ChangeScreen(4);  // roofs, none fitted (item 0)
  EXPECT_EQ(FittedCards(rig), std::vector<int>{0});

  rig.TapCard(2);
  EXPECT_EQ(m->listViewCostText->text, "COST: 200");
  EXPECT_TRUE(buyShown());
  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), kStartCoins - 200);
  EXPECT_EQ(FittedCards(rig), std::vector<int>{2});
  EXPECT_EQ(m->listViewCostText->text, "FITTED");
  EXPECT_FALSE(buyShown());
  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), kStartCoins - 200) << "a second confirm charges nothing";

  rig.TapCard(3);
  EXPECT_TRUE(buyShown());
  rig.TapCard(2);
  EXPECT_EQ(m->listViewCostText->text, "FITTED") << "looking at another item changes nothing fitted";
  EXPECT_FALSE(buyShown());

  // Buying another and coming back is a new purchase: only the fitted item is stored.
  rig.TapCard(1);
  m->ListViewConfirm();
  rig.TapCard(2);
  EXPECT_EQ(m->listViewCostText->text, "COST: 200");
  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), kStartCoins - 200 - 100 - 200);

  // The marks come from the stored choice again on the next visit.
  rig.TapCard(3);
  rig.Back();
  m->ChangeScreen(4);
  EXPECT_EQ(FittedCards(rig), std::vector<int>{2});
}

TEST(GarageFitted, FilterTabsMarkTheItemOnTheirMounts) {
  GameFixture game({.gameScenes = false});
  Rig rig(WithNoticeAndBuyButton());
  auto* m = rig.Load(game);
  m->ChangeScreen(1);
  m->ChangeScreen(16);  // tyres: front 0, rear 2
  EXPECT_TRUE(FittedCards(rig).empty()) << "no one tyre is on both axles";
  rig.TapTab(2);  // REAR
  EXPECT_EQ(FittedCards(rig), std::vector<int>{2});
  rig.TapCard(2);
  EXPECT_EQ(m->listViewCostText->text, "FITTED");
  rig.TapTab(1);  // FRONT: the same tyre is a purchase on the front axle
  EXPECT_EQ(FittedCards(rig), std::vector<int>{0});
  EXPECT_FALSE(m->listViewPurchaseRoot->activeSelf()) << "the panel waits for an item for these mounts";
  rig.TapCard(2);
  EXPECT_EQ(m->listViewCostText->text, "COST: 200");
  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("Rig0_TIRE_FRONT", -1), 2);
  rig.TapTab(0);
  EXPECT_EQ(FittedCards(rig), std::vector<int>{2}) << "now on both axles";
}

TEST(GarageFitted, SoundListsMarkTheFittedSound) {
  GameFixture game({.gameScenes = false});
  Rig rig(WithNoticeAndBuyButton());
  auto* m = rig.Load(game);
  m->ChangeScreen(1);
  m->ChangeScreen(41);
  EXPECT_EQ(FittedCards(rig), std::vector<int>{0});
  rig.TapCard(3);
  m->ListViewConfirm();
  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), kStartCoins - 900);
  EXPECT_EQ(FittedCards(rig), std::vector<int>{3});
}

}  // namespace
