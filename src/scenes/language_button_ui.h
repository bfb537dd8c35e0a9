#pragma once
// The language switch: a button that names the other language in its own
// script ("हिन्दी" while the game is in English, "English" in Hindi) and
// switches every label at once when tapped. Shown wherever a player may
// want it: the garage's top bar and the first start.

#include "platform/ui/ui_builder.h"

namespace game {

eng::ui::build::Node BuildLanguageButton(eng::ui::build::Node parent, float width, float height);

}  // namespace game
