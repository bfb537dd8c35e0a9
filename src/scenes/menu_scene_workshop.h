#pragma once
// The garage's workshop screens, built into the garage canvas and wired to
// the MenuManager: the paint screen with its colour picker and presets
// (menu_scene_paint.cpp), the decal editor (menu_scene_decal.cpp), and the
// upgrade, tuning and shop screens (menu_scene_upgrades.cpp). Each returns
// the screen's root object; the caller stores it in the MenuManager field.

#include "garage/garage_texts.h"
#include "platform/core/math.h"
#include "platform/ui/ui_builder.h"

namespace game {

class MenuManager;

eng::ui::build::Node BuildPaintScreen(eng::ui::build::Node canvas, MenuManager* m);
eng::ui::build::Node BuildDecalScreen(eng::ui::build::Node canvas, MenuManager* m);
eng::ui::build::Node BuildUpgradeScreen(eng::ui::build::Node canvas, MenuManager* m);
eng::ui::build::Node BuildTuningScreen(eng::ui::build::Node canvas, MenuManager* m);
eng::ui::build::Node BuildShopScreen(eng::ui::build::Node canvas, MenuManager* m);

namespace workshop_ui {
// A rounded plate with a colour, for read-outs and headings.
eng::ui::build::Node Plate(eng::ui::build::Node parent, const std::string& name, eng::vec4 color);
// Shows `label` in the player's language (the first text at or below `n`).
eng::ui::build::Node Localized(eng::ui::build::Node n, const texts::Label& label);
// The price line and purchase button at the bottom right of a workshop
// screen; the price label is the screen's child "Cost".
// The price follows the player's language.
eng::ui::build::Node PurchaseBox(eng::ui::build::Node screen, const int& price, const texts::Label& buttonText,
                                 const char* buttonName, std::function<void()> onBuy);
}  // namespace workshop_ui

}  // namespace game
