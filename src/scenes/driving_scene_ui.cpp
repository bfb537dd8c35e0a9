// The driving scene's screen controls: the vehicle package's on-screen
// pedals and steering (the game's own driving panel replaces them), back
// to the garage, the reset-to-road button with its fade, and the elapsed
// time in the top bar.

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
#include "platform/vehiclephysics/drive_button.h"
#include "platform/vehiclephysics/mobile_drive_buttons.h"
#include "scenes/driving_scene.h"
#include "scenes/localized_ui.h"
#include "scenes/scene_ids.h"

namespace game {

namespace {

namespace b = eng::ui::build;
using eng::vec2;
using eng::vec4;

eng::DriveButton* Pedal(b::Node parent, const char* name, const char* label, b::Anchor anchor, vec2 at, vec2 size,
                        vec4 colour) {
  b::Node n = b::Picture(parent, name, eng::ui::UiSprites::Get().button, colour)
                  .At(anchor, at)
                  .Size(size.x, size.y)
                  .Raycast(true);
  b::Label(n, "Label", label, b::Style::ButtonLabel(vec4(1.f)).Size(30)).Fill();
  return n.go->AddComponent<eng::DriveButton>();
}

constexpr texts::Label kReset{"DRIVE_RESET", "RESET"};

}  // namespace

void ReturnToGarage() {
  eng::Time::SetTimeScale(1.f);
  mission_ads::ResumeTimedAdsForMenu();
  eng::Runtime::Current().scenes().LoadScene(kMenuScene);
}

eng::GameObject* BuildDrivingUi() {
  using namespace eng;
  const ui::Theme& theme = ui::Theme::Get();
  b::Node canvas = b::Canvas("DriveCanvas");

  auto* controls = canvas.go->AddComponent<MobileDriveButtons>();
  const vec4 green(0.15f, 0.6f, 0.25f, 0.8f), red(0.75f, 0.15f, 0.12f, 0.8f), grey(0.2f, 0.22f, 0.26f, 0.72f);
  controls->gasButton = Pedal(canvas, "GasPedal", "GAS", b::Anchor::BottomRight, {-60, 60}, {200, 250}, green);
  controls->brakeButton = Pedal(canvas, "BrakePedal", "BRAKE", b::Anchor::BottomRight, {-290, 60}, {200, 190}, red);
  controls->leftButton = Pedal(canvas, "SteerLeft", "<", b::Anchor::BottomLeft, {60, 60}, {190, 190}, grey);
  controls->rightButton = Pedal(canvas, "SteerRight", ">", b::Anchor::BottomLeft, {280, 60}, {190, 190}, grey);
  controls->handbrakeButton = Pedal(canvas, "Handbrake", "HAND", b::Anchor::BottomRight, {-520, 60}, {160, 120}, grey);

  // Back in the top left corner (the HUD's elapsed time sits beside it),
  // reset on the right, under the minimap.
  b::IconButton(canvas, "BackButton", "back").At(b::Anchor::TopLeft, {40, -30}).OnClick([] { ReturnToGarage(); });
  b::Node fader = b::Fill(canvas, "ResetFader", vec4(0, 0, 0, 0));
  fader.Raycast(false);
  fader.Active(false);
  auto* reset = canvas.go->AddComponent<game::ResetToRoad>();
  reset->fader = fader.image();
  Localized(b::Button(canvas, "ResetButton", kReset.english, b::Kind::Secondary, "tractor"), kReset)
      .At(b::Anchor::Right, {-40, 30})
      .Size(250, theme.buttonHeight)
      .OnClick([reset] { reset->Reset(); });
  return canvas.go;
}

}  // namespace game
