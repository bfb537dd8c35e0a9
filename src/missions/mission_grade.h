#pragma once
// How a finished mission is graded and paid. Kept apart from the HUD so the
// table is one small thing that tests can read row by row.
//
// A timed mission is graded on the time left against a par of half the
// timer: finishing with half the time or more left is a perfect run (100),
// a quarter left is 50, and so on. Untimed missions are always 100.

namespace game {

// The HUD's `maxLevelReward` when created: the cap of the base reward.
inline constexpr int kDefaultMaxLevelReward = 6000;

struct MissionGrade {
  int stars = 1;  // 1..3
  int bonus = 0;  // coins added to the base reward
};

// 100 -> 3 stars and +1500; 50..99 -> 2 stars and +500; below 50 -> 1 star.
MissionGrade GradeForTimeLeft(int timeLeftPercentage);
// min(100, 200 x timer / totalTime), truncated; 100 when there is no timer
// to compare against (totalTime 0 or less).
int TimeLeftPercentage(float timer, int totalTime);
// The base reward of mission n: min(maxLevelReward, 500 n + 500).
int BaseReward(int missionNumber, int maxLevelReward);
// What a three-star finish of mission n pays: the level grid shows this.
int BestReward(int missionNumber, int maxLevelReward);

}  // namespace game
