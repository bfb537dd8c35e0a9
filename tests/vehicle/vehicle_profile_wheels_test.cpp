// Wheels: per-axle tyres in the wheel slots, the rim / spinner / LED ring
// on each tyre, the axle dispatch, and the size and width scaling.

#include <gtest/gtest.h>

#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

using namespace tractor_fixture;
using game::VehicleKey;
using testing_support::FixtureOptions;
using testing_support::GameFixture;

namespace {

class WheelsTest : public TractorTest {};

std::string Name(const eng::Ref<game::TireProfile>& t) { return t ? t->gameObject()->name() : "<none>"; }
std::string Name(const eng::Ref<eng::GameObject>& g) { return g ? g->name() : "<none>"; }

// Compares each axis with a tolerance, because the scales are products of several float factors.
void ExpectVec(eng::vec3 got, eng::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

}  // namespace

// With nothing stored the axles differ: tyre and rim 0 in front, 2 at the rear. The spinner and
// LED references stay empty, as those parts are optional.
TEST_F(WheelsTest, NewTractorShowsTheAxleDefaults) {
  VehicleProfile* p = Spawn();
  EXPECT_EQ(p->tireFrontIndex, 0);
  EXPECT_EQ(p->tireRearIndex, 2);
  EXPECT_EQ(p->rimFrontIndex, 0);
  EXPECT_EQ(p->rimRearIndex, 2);
  EXPECT_EQ(Name(p->current_Tire_FL_Go), "tire_0");
  EXPECT_EQ(Name(p->current_Tire_FR_Go), "tire_0");
  EXPECT_EQ(Name(p->current_Tire_RL_Go), "tire_2");
  EXPECT_EQ(Name(p->current_Tire_RR_Go), "tire_2");
  EXPECT_EQ(Name(p->current_Rim_FL_Go), "rim_0");
  EXPECT_EQ(Name(p->current_Rim_RR_Go), "rim_2");
  EXPECT_FALSE(p->current_WheelSpinner_FL_Go);
  EXPECT_FALSE(p->current_WheelLed_RR_Go);
  EXPECT_FLOAT_EQ(p->wheelScaleFront, 0.4f);
  EXPECT_FLOAT_EQ(p->wheelWidthFront, 1.f);
  EXPECT_FLOAT_EQ(p->wheelScaleRear, 0.611f);
  EXPECT_FLOAT_EQ(p->wheelWidthRear, 1.f);

  // The tyre sits in the slot with position and rotation reset; the rim sits
  // on the tyre's turning part with everything reset.
  game::TireProfile* fl = p->current_Tire_FL_Go.get();
  // The reset position matters because the tyre takes its place from the slot; any leftover offset
  // would shift it away from the wheel.
  EXPECT_EQ(fl->transform()->parent(), p->tempTireFL.get());
  EXPECT_EQ(fl->transform()->localPosition(), eng::vec3(0.f));
  // The rim hangs on the tyre, not on the slot, so replacing a tyre also means fitting its rim
  // again.
  EXPECT_EQ(p->current_Rim_FL_Go->transform()->parent(), fl->tireTrans.get());
  EXPECT_EQ(p->current_Rim_FL_Go->transform()->localScale(), eng::vec3(1.f));
}

// Mode 0 addresses both axles, 1 the front and 2 the rear, in the order of the filter tabs. Any
// other number changes neither.
TEST_F(WheelsTest, AxleDispatchFollowsTheFilterTabs) {
  VehicleProfile* p = Spawn();
  EXPECT_EQ(p->TireFilters(), (std::vector<std::string>{"All", "FRONT", "REAR"}));
  // Expected item per axle after previewing item 3. A 3 means the mode reached that axle; 0 in
  // front or 2 at the rear is the default left in place.
  struct Case {
    int mode;
    int front, rear;
  } cases[] = {{0, 3, 3}, {1, 3, 2}, {2, 0, 3}, {5, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Returns the four kinds of wheel part to their stored state, so one row's previews do not
    // carry over into the next.
    p->PreviewTire(-1, 0);
    p->PreviewRim(-1, 0);
    p->PreviewSpinner(-1, 0);
    p->PreviewWheelLed(-1, 0);
    p->PreviewTire(3, c.mode);
    p->PreviewRim(3, c.mode);
    // The item is 1 when the mode reaches an axle and 0 for the unknown mode 5. The checks below
    // therefore ask whether a spinner exists, not which one.
    p->PreviewSpinner(c.front == 3 || c.rear == 3 ? 1 : 0, c.mode);
    p->PreviewWheelLed(c.front == 3 || c.rear == 3 ? 2 : 0, c.mode);
    EXPECT_EQ(p->tireFrontIndex, c.front);
    EXPECT_EQ(p->tireRearIndex, c.rear);
    EXPECT_EQ(p->rimFrontIndex, c.front);
    EXPECT_EQ(p->rimRearIndex, c.rear);
    // Tyres are checked at front right and rear left, rims at front left and rear right, so both
    // sides are covered without checking each wheel twice.
    EXPECT_EQ(Name(p->current_Tire_FR_Go), "tire_" + std::to_string(c.front));
    EXPECT_EQ(Name(p->current_Tire_RL_Go), "tire_" + std::to_string(c.rear));
    EXPECT_EQ(Name(p->current_Rim_FL_Go), "rim_" + std::to_string(c.front));
    EXPECT_EQ(Name(p->current_Rim_RR_Go), "rim_" + std::to_string(c.rear));
    EXPECT_EQ(bool(p->current_WheelSpinner_FL_Go), c.front == 3);
    EXPECT_EQ(bool(p->current_WheelSpinner_RR_Go), c.rear == 3);
    EXPECT_EQ(bool(p->current_WheelLed_FR_Go), c.front == 3);
    EXPECT_EQ(bool(p->current_WheelLed_RL_Go), c.rear == 3);
  }
}

// A new tyre carries the stored rim of its axle, not a previewed one.
TEST_F(WheelsTest, NewTyresCarryTheStoredRimSpinnerAndLed) {
  // Stored parts that differ from the previews below, so it is clear which of the two the new tyre
  // carries.
  eng::PrefsStore::SetInt(K(game::suffix::RimFront), 1);
  eng::PrefsStore::SetInt(K(game::suffix::WheelSpinnerFront), 2);
  VehicleProfile* p = Spawn();
  ASSERT_EQ(Name(p->current_Rim_FL_Go), "rim_1");
  p->PreviewRim(3, 1);
  p->PreviewSpinner(1, 1);
  // Replacing the front tyre drops the previewed rim 3 and spinner 1 and fits the stored rim 1 and
  // spinner 2. The profile's index goes back too, so a confirm made now would not store the
  // dropped preview.
  p->PreviewTire(1, 1);
  EXPECT_EQ(p->rimFrontIndex, 1);
  EXPECT_EQ(Name(p->current_Rim_FL_Go), "rim_1");
  EXPECT_EQ(Name(p->current_Rim_FR_Go), "rim_1");
  ASSERT_TRUE(p->current_WheelSpinner_FR_Go);
  EXPECT_EQ(p->current_WheelSpinner_FR_Go->gameObject()->name(), "spinner_2");
  // The spinner has to sit under the new tyre; one left on the old tyre would not follow the
  // wheel.
  EXPECT_TRUE(p->current_WheelSpinner_FR_Go->transform()->IsChildOf(p->current_Tire_FR_Go->transform()));
  EXPECT_EQ(Name(p->current_Rim_RL_Go), "rim_2") << "the rear axle is untouched";
}

TEST_F(WheelsTest, SizeAndWidthScaleTheTyres) {
  VehicleProfile* p = Spawn();
  // Creation defaults: front s = 0.4 * 2.5 = 1, rear s = 0.611 * 1.5275.
  ExpectVec(p->current_Tire_FL_Go->scaleTrans->localScale(), {1.f, 1.f, 0.8f});
  // The rear diameter takes a further 1.5 on top of s, and width has its own base: 1.2 at the rear
  // against 0.8 in front. At the defaults the rear tyre is 0.933 * 1.5 = 1.4 across.
  const float rearS = 0.611f * 1.5275f;
  ExpectVec(p->current_Tire_RR_Go->scaleTrans->localScale(), {rearS * 1.5f, rearS * 1.5f, 1.2f});

  // Front: 0.6 * 2.5 = 1.5 across and 0.8 * 1.5 = 1.2 wide. Rear: 0.6 * 1.5275 * 1.5 = 1.375
  // across with the width still 1.2. Size and width act on separate axes.
  p->PreviewTireSize(0.6f, 0);  // "All": the same factor, different scales per axle
  p->PreviewTireWidth(1.5f, 1);
  ExpectVec(p->current_Tire_FR_Go->scaleTrans->localScale(), {1.5f, 1.5f, 0.8f * 1.5f});
  const float rear06 = 0.6f * 1.5275f;
  ExpectVec(p->current_Tire_RL_Go->scaleTrans->localScale(), {rear06 * 1.5f, rear06 * 1.5f, 1.2f});

  // Mode 2 moves the rear factor alone, so the front keeps the 0.6 from the call for both axles.
  p->PreviewTireSize(0.9f, 2);
  EXPECT_FLOAT_EQ(p->wheelScaleFront, 0.6f);
  EXPECT_FLOAT_EQ(p->wheelScaleRear, 0.9f);
  p->PreviewTireSize(0.1f, 3);  // unknown tab: neither
  EXPECT_FLOAT_EQ(p->wheelScaleFront, 0.6f);
  EXPECT_FLOAT_EQ(p->wheelScaleRear, 0.9f);

  // Leaving without buying restores the stored (here: default) factors.
  p->PreviewTire(-1, 0);
  // The revert covers size and width as well as the tyre model, and the scale on the model follows
  // the restored factors.
  EXPECT_FLOAT_EQ(p->wheelScaleFront, 0.4f);
  EXPECT_FLOAT_EQ(p->wheelWidthFront, 1.f);
  EXPECT_FLOAT_EQ(p->wheelScaleRear, 0.611f);
  ExpectVec(p->current_Tire_FL_Go->scaleTrans->localScale(), {1.f, 1.f, 0.8f});
}

TEST_F(WheelsTest, TyrePurchaseStoresIndicesAndFactors) {
  VehicleProfile* p = Spawn();
  // The tyre goes to both axles, the size only to the front and the width only to the rear, so
  // each axle ends up with one changed and one unchanged factor.
  p->PreviewTire(1, 0);
  p->PreviewTireSize(0.5f, 1);
  p->PreviewTireWidth(1.25f, 2);
  // Stores both tyre indices and the four factors, including those left at their defaults: front
  // width 1 and rear size 0.611.
  p->ConfirmTire();
  // The fallback -1 is no valid index or factor, so a key that was never written cannot pass for a
  // stored value.
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::TireFront), -1), 1);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::TireRear), -1), 1);
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat(K(game::suffix::WheelScaleFront), -1), 0.5f);
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat(K(game::suffix::WheelWidthFront), -1), 1.f);
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat(K(game::suffix::WheelScaleRear), -1), 0.611f);
  EXPECT_FLOAT_EQ(eng::PrefsStore::GetFloat(K(game::suffix::WheelWidthRear), -1), 1.25f);

  // A new copy starts with the stored tyres and sizes.
  VehicleProfile* copy = Spawn();
  EXPECT_EQ(Name(copy->current_Tire_RR_Go), "tire_1");
  EXPECT_FLOAT_EQ(copy->wheelScaleFront, 0.5f);
  // The stored front factor 0.5 gives 0.5 * 2.5 = 1.25 across; the width factor 1 leaves the base
  // width of 0.8.
  ExpectVec(copy->current_Tire_FL_Go->scaleTrans->localScale(), {1.25f, 1.25f, 0.8f});

  // Three different modes in a row: rims at the rear, spinners on both axles, LED rings in front.
  // Each confirm then stores both axles, so the untouched front rim and rear LED are written as 0.
  p->PreviewRim(3, 2);
  p->PreviewSpinner(1, 0);
  p->PreviewWheelLed(2, 1);
  p->ConfirmRim();
  p->ConfirmWheelSpinner();
  p->ConfirmWheelLed();
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::RimFront), -1), 0);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::RimRear), -1), 3);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::WheelSpinnerFront), -1), 1);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::WheelSpinnerRear), -1), 1);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::WheelLedFront), -1), 2);
  EXPECT_EQ(eng::PrefsStore::GetInt(K(game::suffix::WheelLedRear), -1), 0);
}
