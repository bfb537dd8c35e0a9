// The shipped missions as content: twelve, in a rising curve, each with a
// route along roads and its cargo on a dock.

#include <gtest/gtest.h>

#include "missions/mission_data.h"
#include "scenes/content/game_content.h"
#include "support/game_fixture.h"

namespace {

// Fetches the mission list from the shipped content library by category and name; the test asserts
// the pointer before it uses it.
std::shared_ptr<game::MissionList> Shipped() {
  return game::ShippedContent().library().Find<game::MissionList>("missionLists", "Missions");
}

TEST(ShippedMissions, TwelveInARisingCurve) {
  testing_support::GameFixture f;
  auto list = Shipped();
  ASSERT_TRUE(list);
  ASSERT_GE(list->missions.size(), 12u);
  // -1 stands for "not seen yet". A kind of mission that never turns up keeps -1, which is below
  // the index before it, so the ordering checks after the loop fail instead of passing by
  // accident.
  int firstTrolley = -1, firstCargo = -1, firstTimer = -1;
  for (size_t i = 0; i < list->missions.size(); ++i) {
    const game::MissionData& m = list->missions[i];
    SCOPED_TRACE("mission " + std::to_string(i + 1) + " " + m.title);
    EXPECT_FALSE(m.title.empty());
    EXPECT_FALSE(m.brief.empty());
    EXPECT_FALSE(m.route.empty()) << "routes run along the world's roads";
    if (m.cargoTemplate) {
      EXPECT_TRUE(m.loadWithTrolly) << "cargo rides on the trolley";
      EXPECT_TRUE(m.hasDock) << "cargo starts on a loading dock";
    }
    if (m.loadWithTrolly && firstTrolley < 0) firstTrolley = static_cast<int>(i);
    if (m.cargoTemplate && firstCargo < 0) firstCargo = static_cast<int>(i);
    if (m.hasTimer && firstTimer < 0) firstTimer = static_cast<int>(i);
  }
  // Indices count from zero, so 2 is the third mission. With the trolley at 2, cargo can come at 3
  // at the earliest and a timer at 4.
  EXPECT_GE(firstTrolley, 2) << "short road runs first";
  EXPECT_GT(firstCargo, firstTrolley) << "then a trolley, then cargo";
  EXPECT_GT(firstTimer, firstCargo) << "then timers";
}

}  // namespace
