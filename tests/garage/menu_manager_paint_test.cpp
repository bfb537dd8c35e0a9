// The paint screens through the garage: picker and sliders preview on the
// part of the screen, the purchase pays and stores, back puts the stored
// paint back, prices are coloured against the balance.

#include <gtest/gtest.h>

#include "garage/workshop_rig.h"
#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using garage_rig::Rig;
using garage_rig::Workshop;
using testing_support::GameFixture;

// The tests open a paint screen, move the picker and sliders, and watch the materials of the
// tractor on display. PaintConfirm takes 1000 from the balance and stores colour, metallic and
// smoothness as one string under the tractor's key, while back repaints the part from what is
// stored. One picker and one pair of sliders serve all the paint screens, so their values carry
// over from one screen to the next. The last test follows bought paint into the list pictures by
// counting paint passes.
const eng::vec4 kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1};

// Stored colours come back through the colour string's 7 digits.
bool Near(eng::vec4 a, eng::vec4 b) { return glm::all(glm::lessThan(glm::abs(a - b), eng::vec4(1e-5f))); }

// Ties a screen to the part it paints. The pointer to member lets one loop reach any of the
// material lists through t->*c.materials, and the suffix completes the tractor's preference key.
struct PaintCase {
  int screen;
  game::MaterialList game::VehicleProfile::*materials;
  const char* suffix;
};
const PaintCase kPaintScreens[] = {
    {5, &game::VehicleProfile::tireMaterials, "_TIRE_COLOR"},
    {6, &game::VehicleProfile::wheelMaterials, "_RIM_COLOR"},
    {7, &game::VehicleProfile::bumperMaterials, "_BUMPER_COLOR"},
    {8, &game::VehicleProfile::roofMaterials, "_ROOF_COLOR"},
    {15, &game::VehicleProfile::wooferMaterials, "_WOOFER_COLOR"},
    {20, &game::VehicleProfile::silencerMaterials, "_SILENCER_COLOR"},
};

TEST(GaragePaint, EachScreenPreviewsPaysStoresAndRevertsItsOwnPart) {
  GameFixture game({.gameScenes = false});
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  game::VehicleProfile* t = m->CurrentVehicle();
  for (const PaintCase& c : kPaintScreens) {
    SCOPED_TRACE(c.suffix);
    // A colour of this screen's own, so parts bought before stay told apart.
    const eng::vec4 green{0.1f, 0.8f, 0.04f * static_cast<float>(c.screen), 1};
    const auto& mats = t->*c.materials;
    ASSERT_FALSE(mats.empty());
    // Read before the screen opens, because the preview writes into this same material and would
    // overwrite the colour to compare with later.
    const eng::vec4 factory = mats[0]->GetColor("_Color");
    m->ChangeScreen(2);
    // Turns the screen number into its card in the paint menu: 5 to 8 are cards 0 to 3, while 15
    // and 20 sit apart as cards 4 and 5.
    m->OnItemClick(c.screen == 15 ? 4 : c.screen == 20 ? 5 : c.screen - 5);
    ASSERT_EQ(m->currentScreenIndex, c.screen);
    EXPECT_TRUE(m->paintScreen->activeSelf());

    m->colorPicker->color = green;
    // Setting the picker's field does not by itself run the preview here, so the test raises the
    // event as a drag on the picker would.
    m->colorPicker->onColorChange.Invoke();
    EXPECT_EQ(mats[0]->GetColor("_Color"), green);
    m->metalicSlider->SetValue(0.2f);
    m->roughnessSlider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(mats[0]->GetFloat("_Metallic"), 0.2f);
    EXPECT_FLOAT_EQ(mats[0]->GetFloat("_Glossiness"), 0.7f);
    for (const PaintCase& other : kPaintScreens) {
      // Two parts may share one material, and such a part rightly shows the new colour as well, so
      // it is skipped.
      if (other.screen == c.screen || (t->*other.materials)[0] == mats[0]) continue;
      EXPECT_NE((t->*other.materials)[0]->GetColor("_Color"), green) << "only this screen's part";
    }

    rig.Back();  // not bought: the stored (factory) paint comes back
    EXPECT_EQ(m->currentScreenIndex, 2);
    EXPECT_TRUE(Near(mats[0]->GetColor("_Color"), factory));

    m->OnItemClick(c.screen == 15 ? 4 : c.screen == 20 ? 5 : c.screen - 5);
    // The picker and sliders still hold green, 0.2 and 0.7 from before the back move. Raising the
    // event alone brings the preview back, and the stored string below contains all three.
    m->colorPicker->onColorChange.Invoke();
    const int before = m->totalCurrency;
    m->PaintConfirm();
    EXPECT_EQ(m->totalCurrency, before - 1000);
    EXPECT_EQ(PrefsStore::GetString(t->Key(c.suffix)), game::ColorToString({green, 0.2f, 0.7f}));
    rig.Back();
    EXPECT_TRUE(Near(mats[0]->GetColor("_Color"), green)) << "bought paint stays";
    // The current screen is the paint menu, where the handlers have no part to paint, so this
    // leaves the bought paint alone. The next case then starts from other slider values than the
    // ones it sets.
    m->metalicSlider->SetValue(0.f);
    m->roughnessSlider->SetValue(0.5f);
  }
}

TEST(GaragePaint, EveryConfirmationChargesAndTheSecondPriceTurnsRedWhenShort) {
  GameFixture game({.gameScenes = false});
  // Enough for two purchases: 2500 - 2 * 1000 = 500, which is short of a third. It is set before
  // Load, so the garage starts with this balance.
  PrefsStore::SetInt("TOTAL_CURRENCY", 2500);
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  m->ChangeScreen(6);
  EXPECT_EQ(m->paintCostText->color, kWhite);
  m->PaintConfirm();
  m->PaintConfirm();  // the same colour again still costs
  EXPECT_EQ(m->totalCurrency, 500);
  EXPECT_EQ(PrefsStore::GetInt("TOTAL_CURRENCY"), 500);
  EXPECT_EQ(m->paintCostText->color, kRed) << "coloured again after paying";
  const std::string stored = PrefsStore::GetString(m->CurrentVehicle()->Key("_RIM_COLOR"));
  m->colorPicker->color = {0, 0, 1, 1};
  m->PaintConfirm();
  EXPECT_EQ(m->msgText->text, "YOU DONT HAVE ENOUGH CREDIT");
  EXPECT_EQ(m->totalCurrency, 500);
  EXPECT_EQ(PrefsStore::GetString(m->CurrentVehicle()->Key("_RIM_COLOR")), stored) << "nothing stored";
  m->ChangeScreen(2);
  m->ChangeScreen(7);
  EXPECT_EQ(m->paintCostText->color, kRed) << "coloured on entry";
}

TEST(GaragePaint, OffAPaintScreenThePaintHandlersDoNothing) {
  GameFixture game({.gameScenes = false});
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  game::VehicleProfile* t = m->CurrentVehicle();
  const eng::vec4 rim = t->wheelMaterials[0]->GetColor("_Color");
  // The handlers choose the part by the current screen, and the upgrade screen has none. Neither
  // the rim colour nor the balance may change, although both handlers are called directly.
  m->ChangeScreen(9);
  m->colorPicker->color = {0, 1, 1, 1};
  m->OnPaintUpdate();
  m->PaintConfirm();
  EXPECT_EQ(t->wheelMaterials[0]->GetColor("_Color"), rim);
  EXPECT_EQ(m->totalCurrency, 100000);
}

}  // namespace

namespace {

// The list pictures are taken again when, and only when, the tractor on
// display has other paint than they show.
TEST(GaragePaint, ListPicturesAreRetakenForNewPaint) {
  GameFixture game({.gameScenes = false});
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  m->ChangeScreen(21);  // rims
  EXPECT_EQ(m->cardPicturePaintPasses, 0) << "taken at start with this paint";
  rig.Back();
  m->ChangeScreen(6);
  m->colorPicker->color = {0.9f, 0.9f, 0.9f, 1};
  // The purchase makes the tractor's paint differ from the pictures, but the pass is not counted
  // until a list opens again.
  m->PaintConfirm();
  rig.Back();  // paint menu
  rig.Back();  // customise menu
  m->ChangeScreen(21);
  EXPECT_EQ(m->cardPicturePaintPasses, 1);
  rig.Back();
  // A different list from the rims, yet no new pass: one pass serves the lists together.
  m->ChangeScreen(3);
  EXPECT_EQ(m->cardPicturePaintPasses, 1) << "nothing changed since";
  rig.Back();
  m->ChangeScreen(0);
  // The first tractor now has bought rims and this one has not, so the pictures are out of date
  // again without any purchase.
  m->NextVehicleButton();  // factory paint again
  m->ChangeScreen(16);
  EXPECT_EQ(m->cardPicturePaintPasses, 2);
}

}  // namespace
