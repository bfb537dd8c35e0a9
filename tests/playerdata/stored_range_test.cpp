// Stored factors that drive sizes are clamped on reading: a hand-edited or
// hostile store cannot blow a tractor up or blank the garage.

#include "playerdata/stored_range.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"
#include "vehicle/tractor_fixture.h"

using namespace tractor_fixture;

namespace {

// Writes odd numbers into an in-memory preferences store and checks what comes back, first through
// a single range and then through a whole tractor. A finite value outside the range moves to the
// nearer end, an infinite one gives way to the default, and both leave one error line. The default
// itself is passed through unclamped.
TEST(StoredRange, StoredValuesAreClampedAndDefaultsLeftAlone) {
  eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float stored;  // NaN: nothing stored
    float expected;
    int logLines;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 0}, {0.3f, 0.3f, 0}, {0.9f, 0.9f, 0},  {1e30f, 0.9f, 1},
      {-2.f, 0.3f, 1}, {inf, 0.42f, 1}, {-inf, 0.42f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0.42f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Empties the store so that the NaN case, which writes nothing, can't find the value of the
    // case before.
    eng::PrefsStore::DeleteAll();
    if (!std::isnan(c.stored)) eng::PrefsStore::SetFloat("T_WheelScaleFront", c.stored);
    eng::LogCapture log;
    // With the range 0.3 to 0.9, a stored 1e30 reads as 0.9 and -2 as 0.3, while infinity gives
    // the default 0.42.
    EXPECT_EQ(game::kTireSizeRange.Read("T_WheelScaleFront", 0.42f), c.expected);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), c.logLines);
  }
  eng::PrefsStore::DeleteAll();
  // 5 lies far above the range's maximum of 0.9 and still comes back unchanged.
  EXPECT_EQ(game::kTireSizeRange.Read("absent", 5.f), 5.f) << "a factory default is content's choice";
  eng::PrefsStore::Use(nullptr);
}

class StoredRangeTractor : public TractorTest {};

TEST_F(StoredRangeTractor, AHostileStoreGivesATractorOfSaneSize) {
  const float inf = std::numeric_limits<float>::infinity();
  eng::PrefsStore::SetFloat(K(game::suffix::WheelScaleFront), inf);
  eng::PrefsStore::SetFloat(K(game::suffix::WheelWidthFront), 1e30f);
  eng::PrefsStore::SetFloat(K(game::suffix::WheelScaleRear), -3.f);
  eng::PrefsStore::SetFloat(K(game::suffix::SuspensionTuningFront), -5.f);
  eng::PrefsStore::SetFloat(K(game::suffix::CamberTuningRear), 1000.f);
  VehicleProfile* p = Spawn();
  p->ResetTuning();  // what the tuning screen's revert and the driving scenes read
  // The infinite scale falls back to the tractor's own default; the finite values below end at a
  // limit of their range, as with -3 for the rear scale.
  EXPECT_FLOAT_EQ(p->wheelScaleFront, p->defaultWheelScaleFront);
  EXPECT_FLOAT_EQ(p->wheelWidthFront, game::kTireWidthRange.max);
  EXPECT_FLOAT_EQ(p->wheelScaleRear, game::kTireSizeRange.min);
  EXPECT_FLOAT_EQ(p->suspensionValueFront, 0.f);
  EXPECT_FLOAT_EQ(p->camberValueRear, game::kCamberRange.max);
}

}  // namespace
