#pragma once
// One level of an upgrade track: the value the garage's bar shows for it and
// the price of going from this level to the next.

#include <vector>

namespace game {

struct VehicleUpgradeProfile {
  float value = 0.f;    // shown on the garage's bar only
  int upgradeCost = 0;  // coins to reach the next level

  VehicleUpgradeProfile() = default;
  VehicleUpgradeProfile(float v, int cost) : value(v), upgradeCost(cost) {}
};

// The six levels every new profile starts with; templates may author others.
inline std::vector<VehicleUpgradeProfile> DefaultUpgradeLevels() {
  return {{0.05f, 1000}, {0.1f, 2000}, {0.15f, 3000}, {0.2f, 4000}, {0.25f, 5000}, {0.3f, 6000}};
}

}  // namespace game
