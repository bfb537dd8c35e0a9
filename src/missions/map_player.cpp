/*
 * Registers its own object with the radar overlay at start, if there is one.
 */
#include "missions/map_player.h"

#include "platform/core/game_object.h"
#include "platform/ui/radar_overlay.h"

namespace game {

void MapPlayer::Start() {
  if (eng::ui::RadarOverlay* radar = eng::ui::RadarOverlay::Instance()) radar->player = gameObject();
}

}  // namespace game
