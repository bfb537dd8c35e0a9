// The bottom card list: pools, filter tabs, taps that preview, purchases
// that pay and store, the silencer quantity.

#include <gtest/gtest.h>

#include "garage/garage_rig.h"
#include "platform/core/prefs_store.h"
#include "vehicle/tire_profile.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using garage_rig::Rig;
using garage_rig::RigOptions;
using testing_support::GameFixture;

// Drives the garage's card list the way a player does: ChangeScreen fills a fixed pool of cards
// and filter tabs, a tap previews an item on the tractor, and ListViewConfirm pays and stores it.
// What a card index means depends on the current screen, and which wheels or mounts it touches
// depends on the selected tab, so the tests set screen, tab and card in that order. A preview
// changes the tractor before any money moves, so the checks look at the tractor, the stored keys
// and the balance separately.
const eng::vec4 kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1};

TEST(GarageLists, AListShorterThanThePoolShowsExactlyItsItems) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  // Both counts are taken before any screen change, so that the comparisons at the end can prove
  // the cards were reused and not added to.
  const size_t pool = m->cardPool.size();
  const int childrenAtStart = m->bottomCardViewRoot->childCount();
  ASSERT_EQ(pool, 24u);
  m->ChangeScreen(1);  // 21 menu entries
  EXPECT_EQ(rig.VisibleCards().size(), 21u);
  m->ChangeScreen(3);  // 4 bumpers, after a longer list
  auto cards = rig.VisibleCards();
  ASSERT_EQ(cards.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cards[i], m->cardPool[i].get()) << "the first cards of the pool, in order";
    EXPECT_EQ(cards[i]->titleText->text, "bumper " + std::to_string(i));
  }
  m->ChangeScreen(17);  // 2 decal parts
  EXPECT_EQ(rig.VisibleCards().size(), 2u);
  EXPECT_EQ(m->cardPool.size(), pool);
  EXPECT_EQ(m->bottomCardViewRoot->childCount(), childrenAtStart) << "screen changes make no cards";
}

TEST(GarageLists, AReusedCardForgetsItsPreviousAction) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  m->ChangeScreen(1);
  rig.TapCard(0);  // paint menu
  ASSERT_EQ(m->currentScreenIndex, 2);
  // The card was bound for the first menu and again for the paint menu. A leftover listener would
  // make one tap act twice, so binding has to replace the old one.
  EXPECT_EQ(m->cardPool[0]->button->onClick.listenerCount(), 1);
  rig.TapCard(0);  // tyre paint, and nothing else
  EXPECT_EQ(m->currentScreenIndex, 5);
}

TEST(GarageLists, CustomiseAndPaintMenuEntriesOpenTheirScreens) {
  // The position is the menu entry and the value the screen it opens: entry 9 opens screen 17, and
  // paint entry 4 opens screen 15.
  const int customize[] = {2, 3, 4, 14, 16, 21, 22, 23, 24, 17, 18, 19, 25, 26, 27, 29, 30, 31, 32, 40, 41};
  const int paint[] = {5, 6, 7, 8, 15, 20};
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  for (int entry = 0; entry < 21; ++entry) {
    // A click leaves the menu, and the same index means something else on the next screen, so the
    // menu is opened again for each entry.
    m->ChangeScreen(1);
    m->OnItemClick(entry);
    EXPECT_EQ(m->currentScreenIndex, customize[entry]) << "entry " << entry;
  }
  for (int entry = 0; entry < 6; ++entry) {
    m->ChangeScreen(2);
    m->OnItemClick(entry);
    EXPECT_EQ(m->currentScreenIndex, paint[entry]) << "paint entry " << entry;
  }
  m->ChangeScreen(1);
  // 21 is the first index past the 21 entries, which run from 0 to 20.
  m->OnItemClick(21);
  EXPECT_EQ(m->currentScreenIndex, 1) << "entries past 20 do nothing";
  m->ChangeScreen(2);
  m->OnItemClick(6);
  EXPECT_EQ(m->currentScreenIndex, 2) << "paint entries past 5 do nothing";
}

TEST(GarageLists, EnteringAFilteredListSelectsAndHighlightsTheFirstTab) {
  GameFixture game({.gameScenes = false});
  // Stored before the rig loads, because the tractor takes its fitted parts from the store at that
  // time.
  PrefsStore::SetInt("Rig0_BUMPER", 1);  // the accessory and flag lists need a bumper with mounts
  Rig rig;
  auto* m = rig.Load(game);
  const struct {
    int screen;
    std::vector<std::string> names;
  } lists[] = {{16, {"All", "FRONT", "REAR"}}, {26, {"All", "TOP", "BOTTOM"}}, {27, {"All", "LEFT", "RIGHT"}}};
  for (const auto& l : lists) {
    SCOPED_TRACE("screen " + std::to_string(l.screen));
    m->ChangeScreen(1);
    m->ChangeScreen(l.screen);
    auto tabs = rig.VisibleTabs();
    ASSERT_EQ(tabs.size(), l.names.size());
    for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i]->titleText->text, l.names[i]);
    EXPECT_EQ(m->listViewFilterIndex, 0);
    EXPECT_EQ(tabs[0]->image->color, m->decalTypeColor_Selected);
    for (size_t i = 1; i < tabs.size(); ++i) EXPECT_EQ(tabs[i]->image->color, m->decalTypeColor_UnSelected);
    rig.TapTab(2);
    EXPECT_EQ(m->listViewFilterIndex, 2);
    // Goes through the whole pool and not just the visible tabs, so a highlight left on a hidden
    // tab would be found too.
    for (size_t i = 0; i < m->cardFilterPool.size(); ++i) {
      EXPECT_EQ(m->cardFilterPool[i]->image->color, i == 2 ? m->decalTypeColor_Selected : m->decalTypeColor_UnSelected);
      EXPECT_EQ(m->cardFilterPool[i]->titleText->color, kWhite);
    }
  }
  // The silencer accessory filters follow the mounted silencers.
  m->ChangeScreen(25);
  EXPECT_EQ(rig.VisibleTabs()[0]->titleText->text, "ALL");
}

TEST(GarageLists, ATyreTappedOnTheRearTabChangesTheRearWheelsOnly) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  game::VehicleProfile* t = m->CurrentVehicle();
  // The axles start with different tyres, so a change that reached the wrong one would show.
  const int front = t->tireFrontIndex, rear = t->tireRearIndex;
  ASSERT_EQ(front, 0);
  ASSERT_EQ(rear, 2);
  m->ChangeScreen(1);
  m->ChangeScreen(16);
  rig.TapTab(2);  // "REAR"
  rig.TapCard(3);
  EXPECT_EQ(t->tireFrontIndex, front);
  EXPECT_EQ(t->tireRearIndex, 3);
  ASSERT_TRUE(t->current_Tire_RL_Go && t->current_Tire_RR_Go && t->current_Tire_FL_Go);
  EXPECT_EQ(t->current_Tire_RL_Go->gameObject()->name(), "tire_3");
  EXPECT_EQ(t->current_Tire_RR_Go->gameObject()->name(), "tire_3");
  EXPECT_EQ(t->current_Tire_FL_Go->gameObject()->name(), "tire_0");
  EXPECT_EQ(m->listViewCostText->text, "COST: 300");

  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("Rig0_TIRE_REAR", -1), 3);
  // With a default of -1, reading 0 means the front tyre was stored too: the purchase writes both
  // axles although one was changed.
  EXPECT_EQ(PrefsStore::GetInt("Rig0_TIRE_FRONT", -1), 0);
  // The price of 300 is taken once for the pair of rear wheels.
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 100000 - 300);
  EXPECT_TRUE(m->listViewPurchaseRoot->activeSelf()) << "the panel stays open after a purchase";
  rig.Back();
  EXPECT_EQ(t->tireRearIndex, 3) << "leaving keeps what was bought";
}

TEST(GarageLists, TyreSizeSlidersFollowTheSelectedTab) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  game::VehicleProfile* t = m->CurrentVehicle();
  m->ChangeScreen(16);
  const float front = t->wheelScaleFront;
  rig.TapTab(2);
  // The slider acts on the axle of the selected tab, here the rear; the front scale saved above
  // must not move.
  m->TireSize(0.9f);
  EXPECT_FLOAT_EQ(t->wheelScaleRear, 0.9f);
  EXPECT_FLOAT_EQ(t->wheelScaleFront, front);
  rig.TapTab(1);
  m->TireWidth(1.3f);
  EXPECT_FLOAT_EQ(t->wheelWidthFront, 1.3f);
}

TEST(GarageLists, SilencerQuantityMultipliesThePrice) {
  GameFixture game({.gameScenes = false});
  // Enough for two silencers at 600 but not for three: 1200 fits into 1500 and 1800 does not.
  PrefsStore::SetInt("TOTAL_CURRENCY", 1500);
  Rig rig;
  // The price is changed before the garage loads, so that the cards and the cost line are made
  // from it.
  rig.content.silencers->items[1].price = 600;
  auto* m = rig.Load(game);
  m->ChangeScreen(1);
  m->ChangeScreen(19);
  rig.TapCard(1);
  EXPECT_TRUE(m->levelCardQuantityGo->activeSelf()) << "a silencer tap shows the quantity widget";
  EXPECT_EQ(m->listViewCostText->text, "COST: 600");
  // The count starts at 1, so two presses give 3 and a cost of 3 x 600 = 1800.
  rig.menu->levelCardQtity_INC_BTN->onClick.Invoke();
  rig.menu->levelCardQtity_INC_BTN->onClick.Invoke();
  EXPECT_EQ(m->levelCardQtity, 3);
  EXPECT_EQ(m->listViewCostText->text, "COST: 1800");
  EXPECT_EQ(m->listViewCostText->color, kRed);

  m->ListViewConfirm();
  EXPECT_EQ(m->msgText->text, "YOU DONT HAVE ENOUGH CREDIT");
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 1500);
  EXPECT_FALSE(PrefsStore::HasKey("Rig0_SILENCER"));
  EXPECT_EQ(m->CurrentVehicle()->silencerIndex, 1) << "the preview stays after a refused purchase";

  // Back to two: 2 x 600 = 1200 is covered, and paying it leaves 1500 - 1200 = 300.
  rig.menu->levelCardQtity_DEC_BTN->onClick.Invoke();
  EXPECT_EQ(m->listViewCostText->text, "COST: 1200");
  EXPECT_EQ(m->listViewCostText->color, kWhite);
  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 300);
  EXPECT_EQ(m->currencyText->text, "300");
  EXPECT_EQ(PrefsStore::GetInt("Rig0_SILENCER"), 1);
  EXPECT_EQ(PrefsStore::GetInt("Rig0_SILENCER_QTTY"), 2);
  EXPECT_EQ(m->listViewCostText->text, "FITTED") << "what was just bought is not offered again";
  // The fitted state covers the count as well as the item. One silencer is not the stored two, so
  // a price returns, and 600 is more than the 300 left.
  rig.menu->levelCardQtity_DEC_BTN->onClick.Invoke();
  EXPECT_EQ(m->listViewCostText->text, "COST: 600") << "another count is another purchase";
  EXPECT_EQ(m->listViewCostText->color, kRed) << "coloured against the new balance";
}

TEST(GarageLists, SilencerQuantityStaysWithinTheMountPoints) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  m->incItemQtty();
  EXPECT_EQ(m->levelCardQtity, 1) << "off the silencer list the controls do nothing";
  m->ChangeScreen(19);
  rig.TapCard(2);
  // Six steps up from 1 would give 7, but the count stops at the four mounts; 4 x 200 = 800.
  for (int i = 0; i < 6; ++i) m->incItemQtty();
  EXPECT_EQ(m->levelCardQtity, 4) << "the rig tractor has four silencer mounts";
  EXPECT_EQ(m->listViewCostText->text, "COST: 800");
  // The count stays at 4 and only the unit price changes, so the cost becomes 4 x 100 = 400.
  rig.TapCard(1);
  EXPECT_EQ(m->levelCardQtity, 4) << "the quantity survives moving between silencers";
  EXPECT_EQ(m->listViewCostText->text, "COST: 400");
  for (int i = 0; i < 6; ++i) m->decItemQtty();
  EXPECT_EQ(m->levelCardQtity, 1);
  EXPECT_EQ(m->levelCardQtity_Text->text, "1");
}

TEST(GarageLists, AnUnaffordableItemChangesNothingButTheMessage) {
  GameFixture game({.gameScenes = false});
  // Less than the 200 the roof below costs, so the tap can preview it but the purchase must fail.
  PrefsStore::SetInt("TOTAL_CURRENCY", 150);
  Rig rig;
  auto* m = rig.Load(game);
  m->ChangeScreen(4);
  rig.TapCard(2);  // 200
  EXPECT_EQ(m->listViewCostText->color, kRed);
  m->ListViewConfirm();
  EXPECT_EQ(m->msgText->text, "YOU DONT HAVE ENOUGH CREDIT");
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 150);
  EXPECT_FALSE(PrefsStore::HasKey("Rig0_ROOF"));
  // The refused roof is still on the tractor as a preview, though nothing about it was stored.
  EXPECT_EQ(m->CurrentVehicle()->roofIndex, 2);
}

TEST(GarageLists, ConfirmWithoutATapOnThisScreenBuysNothing) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  m->ChangeScreen(1);
  // Entries of a menu are not goods, so confirming there must not charge. The balance key is
  // written by a payment, and its absence at the end shows that none took place.
  m->ListViewConfirm();  // a menu, not an item screen
  m->ChangeScreen(2);
  m->ListViewConfirm();
  EXPECT_FALSE(PrefsStore::HasKey("TOTAL_CURRENCY"));
}

TEST(GarageLists, SoundCardsPlayTheirSampleAndReplaceEachOther) {
  GameFixture game({.gameScenes = false});
  Rig rig;
  auto* m = rig.Load(game);
  m->ChangeScreen(1);
  m->ChangeScreen(40);
  rig.TapCard(2);
  ASSERT_TRUE(m->testAudioS->clip());
  EXPECT_EQ(m->testAudioS->clip()->name(), "engine_high_2");
  EXPECT_TRUE(m->testAudioS->isPlaying());
  rig.TapCard(3);
  // Both samples go through the one audio source, so the second tap replaces the first sound
  // instead of playing over it.
  EXPECT_EQ(m->testAudioS->clip()->name(), "engine_high_3");
  EXPECT_EQ(m->listViewCostText->text, "COST: 1500");
  m->ListViewConfirm();
  EXPECT_EQ(PrefsStore::GetInt("Rig0_ENGINE_SOUND"), 3);
  // Leaving the list has to stop the sample, even after the sound was bought.
  rig.Back();
  EXPECT_FALSE(m->testAudioS->isPlaying());

  m->ChangeScreen(41);
  rig.TapCard(1);
  EXPECT_EQ(m->testAudioS->clip()->name(), "horn_1");
  EXPECT_TRUE(m->testAudioS->isPlaying());
  rig.Back();
  EXPECT_FALSE(m->testAudioS->isPlaying());
  // The horn was heard but not confirmed, so listening alone must store nothing.
  EXPECT_FALSE(PrefsStore::HasKey("Rig0_HORN_SOUND"));
}

}  // namespace
