/*
 * Answers whether a list item is what the tractor already has on. Capture copies the profile's
 * indices for one screen, and IsFitted compares against that copy, so a later change to the
 * profile shows only after another Capture.
 */
#include "garage/fitted_items.h"

#include <algorithm>

#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace game {

// The order of each list is the order of the filter tabs: on screen 16, front 4 and rear 7 give
// {4, 7}, so filter 2 looks at 7.
std::vector<int> FittedItems::ShownMounts(const VehicleProfile& t, int screen) {
  switch (screen) {
    case 3:
      return {t.bumperIndex};
    case 4:
      return {t.roofIndex};
    case 14:
      return {t.wooferIndex};
    case 16:
      return {t.tireFrontIndex, t.tireRearIndex};
    case 18:
      return {t.steeringIndex};
    case 19:
      return {t.silencerIndex};
    case 21:
      return {t.rimFrontIndex, t.rimRearIndex};
    case 23:
      return {t.wheelSpinnerFrontIndex, t.wheelSpinnerRearIndex};
    case 24:
      return {t.wheelLedFrontIndex, t.wheelLedRearIndex};
    case 25: {
      // One tab per mounted silencer after "ALL".
      const size_t mounted = t.SilencerAccessoryFilters().size();
      std::vector<int> out;
      // The count includes the "ALL" tab, hence i + 1: three tabs give two mounts. The second test
      // keeps the index inside the array.
      for (size_t i = 0; i + 1 < mounted && i < t.silencerAccessoriesIndex.size(); ++i)
        out.push_back(t.silencerAccessoriesIndex[i]);
      return out;
    }
    case 26:
      return {t.bumperAccessories_Top_Index, t.bumperAccessories_Bottom_Index};
    case 27:
      return {t.bumperAccessories_TopLeft_Index, t.bumperAccessories_TopRight_Index};
    case 29:
      return {t.bumperChains_Index};
    case 30:
      return {t.mudguardRodIndex};
    case 31:
      return {t.frontIndicatorLightIndex};
    case 32:
      return {t.rearIndicatorLightIndex};
    case 40:
      return {t.engineSoundIndex};
    case 41:
      return {t.hornSoundIndex};
    default:
      return {};
  }
}

void FittedItems::Capture(const VehicleProfile& t, int screen) {
  screen_ = screen;
  mounts_ = ShownMounts(t, screen);
  // An old save without a count has one silencer on.
  quantity_ = screen == 19 ? std::max(1, eng::PrefsStore::GetInt(t.Key(suffix::SilencerQuantity), 0)) : 1;
}

void FittedItems::Clear() {
  screen_ = -1;
  mounts_.clear();
}

bool FittedItems::IsFitted(int index, int filter, int quantity) const {
  // An empty list must stop here, or the loop below would find no mismatch and report every item
  // as fitted.
  if (mounts_.empty() || index < 0) return false;
  if (screen_ == 19 && quantity != quantity_) return false;
  // With mounts {2, 5}, item 2 is fitted under filter 1 but not under filter 0, which needs both
  // to match. A tab beyond the last mount gives false.
  if (filter > 0) {
    const size_t mount = static_cast<size_t>(filter - 1);
    return mount < mounts_.size() && mounts_[mount] == index;
  }
  for (int fitted : mounts_)
    if (fitted != index) return false;
  return true;
}

}  // namespace game
