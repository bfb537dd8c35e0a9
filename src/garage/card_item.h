#pragma once
// One fixed entry of the garage's own menus (the customise menu, the paint
// menu, the decal menu): a title and a card picture. The slot lists of a
// tractor use their own item records; these entries lead to other screens.

#include <memory>
#include <string>

namespace eng {
class Texture;
}

namespace game {

struct CardItem {
  std::string title;
  std::shared_ptr<eng::Texture> icon;  // may be null: the card then shows its title only
};

}  // namespace game
