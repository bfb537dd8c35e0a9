#pragma once
// The driving scene's mission HUD: the time-left and elapsed labels, the
// destination pointer, the round minimap and the two end screens, wired to
// the HudManager, the LevelManager and the radar overlay.

#include <memory>

namespace eng {
class RenderTexture;
}
namespace eng::ui {
class RadarOverlay;
}

namespace game {

class HudManager;
class LevelManager;

struct MissionHud {
  HudManager* hud = nullptr;
  eng::ui::RadarOverlay* radar = nullptr;
};

// `mapImage` is what the minimap camera draws; `runner` gets its labels.
MissionHud BuildMissionHud(LevelManager* runner, std::shared_ptr<eng::RenderTexture> mapImage);

}  // namespace game
