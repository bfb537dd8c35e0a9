// A paint job, decal, upgrade level or tuning the store cannot save is not
// shown as bought: no coins go, nothing of it is stored, the message says so.

#include <gtest/gtest.h>

#include <functional>

#include "garage/workshop_rig.h"
#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using game::MenuManager;
using garage_rig::Rig;
using garage_rig::Workshop;
using testing_support::GameFixture;

TEST(WorkshopFailedSave, NothingIsChargedOrStored) {
  struct Case {
    const char* what;
    std::function<void(MenuManager*)> act;
    const char* key;  // what the purchase would store
  };
  const Case cases[] = {
      {"paint",
       [](MenuManager* m) {
         m->ChangeScreen(6);
         m->PaintConfirm();
       },
       game::suffix::RimColor},
      {"decal",
       [](MenuManager* m) {
         m->ChangeScreen(17);
         m->OnItemClick(1);
         m->DecalMode(2);
         m->DecalConfirm();
       },
       game::suffix::DecalFrontBumper},
      {"upgrade level", [](MenuManager* m) { m->OnUpgradeButtonClick(2); }, game::suffix::BrakingUpgradeLevel},
      {"tuning",
       [](MenuManager* m) {
         m->ChangeScreen(22);
         m->CamberTuninig(3.f);
         m->ConfirmTuninig();
       },
       game::suffix::CamberTuningFront},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture game({.gameScenes = false});
    Workshop w;
    Rig rig(w.Options());
    auto* m = rig.Load(game);
    const std::string key = m->CurrentVehicle()->Key(c.key);
    PrefsStore::backend().FailWritesForTesting(true);
    c.act(m);
    PrefsStore::backend().FailWritesForTesting(false);
    EXPECT_EQ(m->msgText->text, "COULD NOT SAVE - NOTHING WAS CHARGED");
    EXPECT_EQ(m->totalCurrency, 100000);
    EXPECT_FALSE(PrefsStore::HasKey("TOTAL_CURRENCY"));
    EXPECT_FALSE(PrefsStore::HasKey(key));
  }
}

}  // namespace
