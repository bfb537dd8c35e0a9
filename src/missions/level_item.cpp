/*
 * Sets a mission up at its start: spawns the cargo, puts the destination marker at the last route
 * point and aims the radar at it, then shows or hides the time label. With a timer, a routine
 * counts down each frame, feeds the HUD the seconds and the percentage, and ends the mission once
 * time is up.
 */
#include "missions/level_item.h"

#include "missions/hud_manager.h"
#include "missions/mission_grade.h"
#include "missions/mission_result_panel.h"
#include "missions/mission_texts.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/ui/radar_overlay.h"

namespace game {

eng::vec3 LevelItem::MarkerPosition(eng::vec3 p) {
  eng::RaycastHit hit;
  // Starting 1000 above lets a point lying below the surface still find it; with no hit the point
  // is used as given.
  if (eng::Physics::Raycast(p + eng::vec3(0, 1000, 0), eng::vec3(0, -1, 0), hit)) return hit.point;
  return p;
}

void LevelItem::Start() {
  if (cargoTemplate)
    dockCargo = eng::Instantiate(*cargoTemplate, nullptr, cargoSpawnPos, eng::EulerToQuat(cargoSpawnRot));

  if (markerPoints.empty()) {
    // Content checks refuse such a mission; a scene built by hand may not.
    eng::Log::Error("LevelItem '" + gameObject()->name() + "': no route points, so no destination");
  } else if (lvlCompleteMarkerTemplate) {
    marker = eng::Instantiate(*lvlCompleteMarkerTemplate, nullptr, MarkerPosition(markerPoints.back()),
                              eng::quat(1, 0, 0, 0));
    if (auto* radar = eng::ui::RadarOverlay::Instance()) radar->SetTarget("Destination", marker->transform());
  }

  if (HudManager* hud = HudManager::Instance()) hud->TimeLeftUI_State(hasTimer);
  if (hasTimer) {
    timer = static_cast<float>(TotalTime);
    StartRoutine(StartTimer());
  }
}

eng::Routine LevelItem::StartTimer() {
  for (;;) {
    HudManager* hud = HudManager::Instance();
    if (timer > 0) {
      timer -= eng::Time::deltaTime();
      if (hud) {
        // The cast cuts the fraction, so 59.98 shows as 59. The step that takes the timer just
        // below zero still shows 0, and the game over follows on the next pass.
        hud->SetTimeLeftText(static_cast<int>(timer));
        // Graded against a par of half the timer (see mission_grade.h).
        hud->SetTImeLeftPercentage(TimeLeftPercentage(timer, TotalTime));
      }
      co_await eng::NextFrame{};
    } else {
      if (hud) {
        if (hud->resultPanel) hud->resultPanel->SetFailReason(mission_texts::Text(mission_texts::kTimeUp));
        hud->SetGamoverScreen();
      }
      co_return;
    }
  }
}

}  // namespace game
