/*
 * Turns a collision or trigger contact into a lost mission: both handlers end in Fail, which gives
 * the result panel a reason and then asks the HUD for the game-over screen. A solid contact is
 * judged by IsFailSurface, a trigger by the "Water" tag alone.
 */
#include "missions/cargo_manager.h"

#include <string>

#include "missions/hud_manager.h"
#include "missions/mission_result_panel.h"
#include "missions/mission_texts.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"

namespace game {

bool CargoManager::IsFailSurface(std::string_view tag) { return tag == "Water" || tag == "Terrain" || tag == "Road"; }

void CargoManager::OnCollisionEnter(const eng::Collision& collision) {
  if (!collision.collider) return;
  const std::string& tag = collision.collider->gameObject()->tag();
  if (IsFailSurface(tag)) Fail(tag);
}

void CargoManager::OnTriggerEnter(eng::Collider* other) {
  if (other && other->gameObject()->CompareTag("Water")) Fail("Water");
}

void CargoManager::Fail(std::string_view tag) {
  HudManager* hud = HudManager::Instance();
  if (!hud) return;
  // The reason goes in first because SetGamoverScreen shows the panel. Terrain and Road share one
  // text; Water has its own.
  if (hud->resultPanel)
    hud->resultPanel->SetFailReason(
        mission_texts::Text(tag == "Water" ? mission_texts::kCargoWater : mission_texts::kCargoFell));
  hud->SetGamoverScreen();
}

}  // namespace game
