// The driving scene's screen controls: the game's driving panel (pedals,
// steering, lights, camera, pause with the way back to the garage), the
// reset-to-road button with its fade, and the elapsed time in the top bar.

#include "driving/reset_to_road.h"
#include "missions/mission_ads.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"
#include "scenes/driving_panel_ui.h"
#include "scenes/driving_scene.h"
#include "scenes/localized_ui.h"
#include "scenes/scene_ids.h"

namespace game {

namespace {

namespace b = eng::ui::build;
using eng::vec2;
using eng::vec4;

constexpr texts::Label kReset{"DRIVE_RESET", "RESET"};

}  // namespace

void ReturnToGarage() {
  eng::Time::SetTimeScale(1.f);
  mission_ads::ResumeTimedAdsForMenu();
  eng::Runtime::Current().scenes().LoadScene(kMenuScene);
}

eng::GameObject* BuildDrivingUi(eng::VehicleCamera* camera) {
  using namespace eng;
  const ui::Theme& theme = ui::Theme::Get();
  // The tractor comes when the mission runner starts; the panel finds it
  // then. Its pause button sits where the HUD expects the way back (the
  // pause panel has it), its camera column under it.
  BuildDrivingPanel(nullptr, camera);
  b::Node canvas = b::Canvas("DriveCanvas");

  // Reset on the right, under the minimap and above the engine button.
  b::Node fader = b::Fill(canvas, "ResetFader", vec4(0, 0, 0, 0));
  fader.Raycast(false);
  fader.Active(false);
  auto* reset = canvas.go->AddComponent<game::ResetToRoad>();
  reset->fader = fader.image();
  Localized(b::Button(canvas, "ResetButton", kReset.english, b::Kind::Secondary, "tractor"), kReset)
      .At(b::Anchor::BottomRight, {-40, 616})
      .Size(250, theme.smallButtonHeight)
      .OnClick([reset] { reset->Reset(); });
  return canvas.go;
}

}  // namespace game
