#pragma once
// The authored lists a tractor's customisation slots choose from. A stored
// slot index is a position in `items`; item 0 of most lists is the empty
// choice (no template). Lists are shared assets: several tractors may point
// at the same list, and nothing in the game changes them at run time.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/template.h"

namespace eng {
class Texture;
}

namespace game {

struct VehicleModificationItem {
  std::string name;                             // card title
  std::shared_ptr<eng::Texture> icon;           // card picture
  bool isUnlocked = false;                      // authored only; nothing reads it
  int price = 0;                                // coins
  std::shared_ptr<eng::Template> itemTemplate;  // null = the item places nothing
};

struct VehicleModificationProfile {
  std::string listName;  // authored label, not read by the game
  std::vector<VehicleModificationItem> items;
};

// The ordered tractor list: a tractor's position here is the tractor index
// used by the stored selection, the run state and the garage.
struct VehicleListSO {
  std::vector<std::shared_ptr<eng::Template>> vehicleTemplates;
};

}  // namespace game
