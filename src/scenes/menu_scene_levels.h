#pragma once
// The garage's mission level grid (screen 13), built into the garage canvas.

#include "platform/ui/ui_builder.h"

namespace game {

class MenuManager;

// Builds the screen, gives the menu its level button template and parent,
// and answers the screen's object.
eng::GameObject* BuildMissionLevelScreen(eng::ui::build::Node canvas, MenuManager* menu);

}  // namespace game
