#pragma once
// Pieces shared by the driving panel's builders (driving_panel_ui.cpp for
// the driving controls, driving_panel_menus.cpp for the pause and modify
// panels). Not for other callers: they use BuildDrivingPanel.

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/ui_builder.h"

namespace eng {
class MobileDriveButtons;
class VehicleController;
}  // namespace eng
namespace eng::ui {
struct Sprite;
class Toggle;
}  // namespace eng::ui

namespace game {

class GameUIManager;
class TAB_A;

namespace driving_panel {

namespace b = eng::ui::build;
using b::Anchor;
using b::Node;

// Colours of the panel: dark glass for round buttons, the game's accents.
inline constexpr eng::vec4 kGlass{0.07f, 0.09f, 0.12f, 0.62f};
inline constexpr eng::vec4 kIconWhite{1.f, 1.f, 1.f, 0.95f};

// A round face (tinted `face`) with an icon on it, without a control.
Node RoundFace(Node parent, std::string name, std::shared_ptr<eng::ui::Sprite> icon, float size,
               eng::vec4 face = kGlass, eng::vec4 iconColour = kIconWhite);
// A round button: a face (tinted `face`) with an icon on it; clicks go
// through the node's Button.
Node RoundButton(Node parent, std::string name, std::shared_ptr<eng::ui::Sprite> icon, float size,
                 eng::vec4 face = kGlass, eng::vec4 iconColour = kIconWhite);
// A small caption under a control, or anywhere.
Node Caption(Node parent, std::string name, std::string text, float size = 24);
// The icon of a driving sprite on a builder button (which only knows the UI atlas's icons).
void SetButtonIcon(Node button, std::shared_ptr<eng::ui::Sprite> icon);

// The pause panel; what it returns shows a tractor's own settings (drive
// and assists) once the tractor is there.
struct TractorSettingsView {
  TAB_A* drive = nullptr;
  eng::ui::Toggle *abs = nullptr, *esp = nullptr, *tcs = nullptr, *steerAssist = nullptr;
  void Show(const eng::VehicleController& car) const;
};
TractorSettingsView BuildPauseScreen(Node canvas, GameUIManager* m, eng::MobileDriveButtons* buttons);
void BuildModifyPanel(Node parent, GameUIManager* m);

}  // namespace driving_panel
}  // namespace game
