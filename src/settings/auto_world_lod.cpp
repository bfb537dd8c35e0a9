/*
 * One check at scene start turns the stored graphics quality into the active state of the
 * component's own object.
 */
#include "settings/auto_world_lod.h"

#include "platform/core/game_object.h"
#include "platform/core/prefs_store.h"
#include "playerdata/constants.h"

namespace game {

void AutoWorldLod::Start() {
  const int quality = eng::PrefsStore::GetInt(Constants::graphicsQualityKey, 0);
  // Other values, 3 included, match neither branch and leave the object alone.
  if (quality == 2)
    gameObject()->SetActive(true);
  else if (quality == 0 || quality == 1)
    gameObject()->SetActive(false);
}

}  // namespace game
