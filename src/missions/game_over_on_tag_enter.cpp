/*
 * When the entering collider or its root carries `tagName`, sets the fail reason and then asks the
 * HUD for the game-over screen, in that order because the HUD shows the panel at once; without a
 * HUD nothing happens.
 */
#include "missions/game_over_on_tag_enter.h"

#include "missions/hud_manager.h"
#include "missions/mission_result_panel.h"
#include "missions/mission_texts.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace game {

void GameOverOnTagEnter::OnTriggerEnter(eng::Collider* other) {
  if (!other) return;
  eng::GameObject* go = other->gameObject();
  if (!go->CompareTag(tagName) && !go->transform()->root()->gameObject()->CompareTag(tagName)) return;
  HudManager* hud = HudManager::Instance();
  if (!hud) return;
  if (hud->resultPanel)
    hud->resultPanel->SetFailReason(reason.empty() ? mission_texts::Text(mission_texts::kLeftRoute) : reason);
  hud->SetGamoverScreen();
}

}  // namespace game
