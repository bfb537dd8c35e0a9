/*
 * Turns the time left into a percentage, the percentage into stars and a bonus, and the mission
 * number into a capped base reward.
 */
#include "missions/mission_grade.h"

#include <algorithm>
#include <cmath>

namespace game {

MissionGrade GradeForTimeLeft(int timeLeftPercentage) {
  if (timeLeftPercentage == 100) return {3, 1500};
  if (timeLeftPercentage >= 50) return {2, 500};
  return {1, 0};
}

int TimeLeftPercentage(float timer, int totalTime) {
  if (totalTime <= 0) return 100;
  // With 30 of 120 seconds left, 200 x 30 / 120 gives 50, which earns two stars.
  float p = 200.f * std::max(timer, 0.f) / static_cast<float>(totalTime);
  return std::min(100, static_cast<int>(p));
}

int BaseReward(int missionNumber, int maxLevelReward) {
  // 64-bit so a run state with a wild mission number cannot overflow.
  long long r = 500LL * missionNumber + 500LL;
  return static_cast<int>(std::min<long long>(maxLevelReward, r));
}

int BestReward(int missionNumber, int maxLevelReward) {
  // The bonus is added after the cap, so a cap of 6000 can pay 7500.
  return BaseReward(missionNumber, maxLevelReward) + GradeForTimeLeft(100).bonus;
}

}  // namespace game
