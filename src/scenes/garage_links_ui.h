#pragma once
// The garage home's outward links: a tidy row of small round buttons under
// the balances (more games, rate, Instagram, Facebook, YouTube, privacy
// policy), each with a short caption.

#include "platform/ui/ui_builder.h"

namespace game {

class MenuManager;

void BuildGarageLinks(eng::ui::build::Node home, MenuManager* menu);

}  // namespace game
