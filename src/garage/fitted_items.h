#pragma once
// What the tractor has fitted on the slot a list screen is about, so the
// card of that item can say so and the purchase panel does not sell it a
// second time. The slots store only what is fitted, so buying another item
// and coming back to the first is a new purchase again.
//
// A slot has one or more mounts (tyres: front and rear; bumper accessories:
// top and bottom; silencer accessories: one per mounted silencer). Filter
// tab 0 means every mount, tab k the k-th mount alone.

#include <vector>

namespace game {

class VehicleProfile;

class FittedItems {
 public:
  // The indices the tractor shows now on the slot of `screen`, one per
  // mount; empty for a screen without a slot.
  static std::vector<int> ShownMounts(const VehicleProfile& t, int screen);

  // Takes what is shown as fitted: on entering a list (leaving one puts the
  // stored parts back) and after a purchase.
  void Capture(const VehicleProfile& t, int screen);
  void Clear();

  // True when item `index`, on the mounts filter tab `filter` chooses (and
  // with `quantity` silencers), is what the tractor already has.
  bool IsFitted(int index, int filter, int quantity) const;

 private:
  std::vector<int> mounts_;
  int screen_ = -1;
  int quantity_ = 1;
};

}  // namespace game
