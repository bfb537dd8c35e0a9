#pragma once
// The four driving layouts as cards with a picture of each (a landscape
// phone with its controls: 0 steering wheel, 1 touch buttons, 2 tilt,
// 3 joystick, the driving panel's order), in a row that is one selector.
// Used by the first start and by the settings screen.

#include "platform/ui/ui_builder.h"

namespace game {

class TAB_A;

TAB_A* BuildControlsLayoutTab(eng::ui::build::Node parent, eng::vec2 cardSize, float spacing);

}  // namespace game
