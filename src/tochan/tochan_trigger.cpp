/*
 * Turns a collider entering the finish line into a win or loss call on the mode UI, judged by the
 * Player or Enemy tag.
 */
#include "tochan/tochan_trigger.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "tochan/tochan_mode_ui.h"
#include "vehicle/vehicle_profile.h"

namespace game {

void TochanTrigger::OnTriggerEnter(eng::Collider* other) {
  if (!other) return;
  TochanModeUI* ui = TochanModeUI::Instance();
  if (!ui) return;
  eng::GameObject* go = other->gameObject();
  VehicleProfile* profile = go->GetComponentInParent<VehicleProfile>();
  // The tag may sit on the collider's own object or on the one holding the profile above it.
  if (go->CompareTag("Player") || (profile && profile->gameObject()->CompareTag("Player"))) {
    ui->PlayerWin();
    return;
  }
  // Nothing else reaches the line without a tractor profile above it.
  if (!profile) return;
  if (go->CompareTag("Enemy") || profile->gameObject()->CompareTag("Enemy")) ui->PlayerLose();
}

}  // namespace game
