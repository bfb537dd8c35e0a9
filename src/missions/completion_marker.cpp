/*
 * Reports the level complete when the collider or its root is tagged "Player", then switches its
 * own object off, even if no HUD was found to tell.
 */
#include "missions/completion_marker.h"

#include "missions/hud_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace game {

void CompletionMarker::OnTriggerEnter(eng::Collider* other) {
  if (!other) return;
  eng::GameObject* go = other->gameObject();
  eng::GameObject* root = go->transform()->root()->gameObject();
  if (!go->CompareTag("Player") && !root->CompareTag("Player")) return;
  if (HudManager* hud = HudManager::Instance()) hud->SetLevelComplete();
  gameObject()->SetActive(false);
}

}  // namespace game
