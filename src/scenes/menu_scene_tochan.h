#pragma once
// The garage's Tochan options (screen 28), built into the garage canvas.

#include "platform/ui/ui_builder.h"

namespace game {

class MenuManager;

// Builds the screen, hands the menu its four dropdowns and six statistics
// texts, binds their handlers and the start button, and answers the
// screen's object.
eng::GameObject* BuildTochanOptionsScreen(eng::ui::build::Node canvas, MenuManager* menu);

}  // namespace game
