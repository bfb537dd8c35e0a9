// How a finished mission is graded and paid, row by row.

#include <gtest/gtest.h>

#include "missions/destination_readout.h"
#include "missions/mission_grade.h"
#include "missions/mission_result_panel.h"

namespace {

using game::GradeForTimeLeft;

TEST(MissionGrade, StarsAndBonusByTimeLeft) {
  struct Case {
    int percentage, stars, bonus;
  };
  // The rows stand on both sides of each limit: 100 against 99 for the third star, 50 against 49
  // for the second. A finished mission never gets fewer than one star.
  const Case cases[] = {{100, 3, 1500}, {99, 2, 500}, {50, 2, 500}, {49, 1, 0}, {0, 1, 0}, {25, 1, 0}};
  for (const Case& c : cases) {
    auto g = GradeForTimeLeft(c.percentage);
    EXPECT_EQ(g.stars, c.stars) << c.percentage;
    EXPECT_EQ(g.bonus, c.bonus) << c.percentage;
  }
}

TEST(MissionGrade, TimeLeftIsMeasuredAgainstHalfTheTimer) {
  struct Case {
    float timer;
    int total, percentage;
  };
  // The share is the time left over half the total, cut to a whole number and held between 0 and
  // 100. With a total of 120, 59.9 / 60 gives 99.8 and so 99, while 90 / 60 would be 150 and is
  // held at 100.
  const Case cases[] = {
      {60, 120, 100},   {90, 120, 100}, {59.9f, 120, 99}, {30, 120, 50},
      {29.9f, 120, 49}, {0, 120, 0},    {-0.5f, 120, 0},  // the frame that ran out
      {10, 0, 100},                                       // no timer to compare with
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::TimeLeftPercentage(c.timer, c.total), c.percentage) << c.timer << " of " << c.total;
  // So half the time left or more earns three stars, a quarter two, less one.
  EXPECT_EQ(GradeForTimeLeft(game::TimeLeftPercentage(60, 120)).stars, 3);
  EXPECT_EQ(GradeForTimeLeft(game::TimeLeftPercentage(30, 120)).stars, 2);
  // 20 of the 60 s that count is 33 percent, below the 50 needed for a second star.
  EXPECT_EQ(GradeForTimeLeft(game::TimeLeftPercentage(20, 120)).stars, 1);
}

TEST(MissionGrade, RewardsAreCappedAndTheGridShowsThePerfectPayout) {
  struct Case {
    int mission, base, best;
  };
  // The base is 500 for each mission plus 500, up to the cap: mission 10 gives 5500 and mission 11
  // is the first to reach 6000. The best payout adds the 1500 bonus after the cap, hence 7500.
  const Case cases[] = {{1, 1000, 2500}, {2, 1500, 3000}, {10, 5500, 7000}, {11, 6000, 7500}, {60, 6000, 7500}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::BaseReward(c.mission, game::kDefaultMaxLevelReward), c.base) << c.mission;
    EXPECT_EQ(game::BestReward(c.mission, game::kDefaultMaxLevelReward), c.best) << c.mission;
  }
  // Multiplied by 500 this number is far beyond a 32-bit int, so the cap has to hold without
  // forming that product in an int.
  EXPECT_EQ(game::BaseReward(2000000000, 6000), 6000) << "a wild mission number does not overflow";
}

TEST(MissionResultPanel, CoinsCountUpToTheRewardAndStopThere) {
  using game::MissionResultPanel;
  EXPECT_EQ(MissionResultPanel::CoinsShownAt(0, 1, 2500), 0);
  int half = MissionResultPanel::CoinsShownAt(0.5f, 1, 2500);
  // An even count would stand at exactly 1250 halfway, so the check is strictly greater.
  EXPECT_GT(half, 1250) << "eased: fast first, slow at the end";
  EXPECT_LT(half, 2500);
  EXPECT_EQ(MissionResultPanel::CoinsShownAt(1, 1, 2500), 2500);
  // Time past the duration is treated as its end, so the count never runs beyond the reward.
  EXPECT_EQ(MissionResultPanel::CoinsShownAt(7, 1, 2500), 2500);
}

TEST(DestinationReadout, DistanceAndArrow) {
  using game::DestinationReadout;
  // Metres are cut, not rounded: 69.7 reads 69. From the next row, 1240 m reads as kilometres with
  // one decimal.
  EXPECT_EQ(DestinationReadout::DistanceLabel(69.7f), "69 m");
  EXPECT_EQ(DestinationReadout::DistanceLabel(1240), "1.2 km");
  // Facing +Z: ahead is 0, to the right turns the arrow clockwise (negative).
  EXPECT_NEAR(DestinationReadout::ArrowAngle({0, 0, 0}, {0, 0, 1}, {0, 0, 50}), 0, 1e-3);
  EXPECT_NEAR(DestinationReadout::ArrowAngle({0, 0, 0}, {0, 0, 1}, {50, 0, 0}), -90, 1e-3);
  EXPECT_NEAR(DestinationReadout::ArrowAngle({0, 0, 0}, {0, 0, 1}, {-50, 0, 0}), 90, 1e-3);
  // Straight behind, 180 and -180 are the same direction, so the sign is ignored.
  EXPECT_NEAR(std::abs(DestinationReadout::ArrowAngle({0, 0, 0}, {0, 0, 1}, {0, 0, -50})), 180, 1e-3);
}

}  // namespace
