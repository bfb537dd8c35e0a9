/*
 * Builds the loading screen in one pass and leaves its running to a LoadingManager on the canvas.
 * The backdrop pictures are added from back to front, then the bar, percentage, spinner and tip.
 * The manager is added after them because it is given pointers to those widgets. A small helper
 * component asks it for the banner once the scene starts.
 */
#include "scenes/loading_scene.h"

#include "gameflow/loading_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"

namespace game {
namespace b = eng::ui::build;
using eng::vec2;
using eng::vec4;

namespace {
// Free roam and Tochan show the banner while they load (the loading
// controller leaves the trigger to the scene).
class BannerOnStart final : public eng::Component {
 public:
  eng::Ref<LoadingManager> manager;
  void Start() override {
    // Called on every loading screen without looking at the destination, so any choice by scene
    // has to be made inside LoadAd.
    if (manager) manager->LoadAd();
  }
};
}  // namespace

eng::SceneBuild BuildLoadingScene(eng::Scene&) {
  const eng::ui::Theme& theme = eng::ui::Theme::Get();
  eng::ui::UiSprites& sprites = eng::ui::UiSprites::Get();

  b::Node canvas = b::Canvas("LoadingCanvas");
  // A dark field at dusk: deep blue sky, a warm glow along the horizon.
  b::Fill(canvas, "Background", theme.background);
  b::Picture(canvas, "Sky", sprites.gradient, vec4(0.12f, 0.2f, 0.33f, 1.f)).Fill();
  // The last inset keeps the glow 540 units below the top, so it colours only the lower part of
  // the sky.
  b::Node glow =
      b::Picture(canvas, "Horizon Glow", sprites.gradient, vec4(1.f, 0.55f, 0.15f, 0.35f)).Fill(0, 0, 0, 540);
  // The negative height turns the gradient upside down; without it the glow would be strongest at
  // its upper edge.
  glow.transform()->SetLocalScale({1, -1, 1});  // opaque at the bottom
  b::Picture(canvas, "Vignette", sprites.vignette, vec4(1.f)).Fill();

  b::Node centre = b::Empty(canvas, "Centre").At(b::Anchor::Center, {0, 40}).Size(1200, 640);
  b::Icon(centre, "Tractor", "tractor", theme.primary)
      .At(b::Anchor::Top, {0, 10})
      .Size(250, 250)
      .DropShadow({0, -6}, {0, 0, 0, 0.5f});
  b::Label(centre, "Title", "LOADING", b::Style::Title()).At(b::Anchor::Center, {0, -10}).Size(1000, 110);

  // The bar runs to 100, so its value is a percentage and not a fraction. It starts 150 above the
  // bottom of the centre block, clear of the percentage label, which ends at 50 + 80 = 130.
  b::Node bar = b::ProgressBar(centre, "LoadingBar", 100, theme.primary).At(b::Anchor::Bottom, {0, 150}).Size(1100, 46);
  b::Node percent = b::Label(centre, "Percent", "0%", b::Style::Heading().Align(eng::TextAnchor::MiddleCenter))
                        .At(b::Anchor::Bottom, {0, 50})
                        .Size(400, 80);

  // The pivot is moved to the middle so that the picture turns on the spot instead of swinging
  // around its anchored corner.
  b::Node spinner = b::Picture(canvas, "Spinner", sprites.spinner, theme.primary)
                        .At(b::Anchor::BottomRight, {-90, 90})
                        .Size(130, 130)
                        .Pivot({0.5f, 0.5f});

  // Above the bottom 150 units, where free roam and Tochan show the banner.
  b::Node tipPill =
      b::Panel(canvas, "TipPanel", vec4(0, 0, 0, 0.5f), false).At(b::Anchor::Bottom, {0, 180}).Size(1300, 110);
  b::Icon(tipPill, "TipIcon", "star", theme.star).At(b::Anchor::Left, {34, 0}).Size(54, 54);
  // Starts empty and is filled through tipText. The left inset of 110 clears the star, which ends
  // at 34 + 54 = 88.
  b::Node tip = b::Label(tipPill, "Tip", "", b::Style::Body().Fit()).Fill(110, 8, 40, 8);

  auto* manager = canvas.go->AddComponent<LoadingManager>();
  manager->loadingSlider = bar.Get<eng::ui::Slider>();
  manager->loadingText = percent.text();
  manager->tipText = tip.text();
  manager->SpinnerImg = spinner.image();
  manager->spinSpeed = 240;
  // The helper gets its manager here, during the build, so the reference is set before Start reads
  // it.
  canvas.go->AddComponent<BannerOnStart>()->manager = manager;
  manager->tips = {
      "TIP: Keep the trolley steady on bends; cargo that touches the water, the road or the ground ends the delivery.",
      "TIP: In Tochan, hold the throttle but watch the temperature: an overheated engine loses the pull.",
      "TIP: Upgrade handling and braking before taking a heavy trolley down the hills.",
      "TIP: Faster deliveries earn more stars, and more stars earn more coins.",
      "TIP: Everything you buy in the garage stays on your tractor: paint, tyres, decals and parts.",
      "TIP: Change the camera to see the trolley behind you while reversing.",
  };
  // Makes this function a coroutine, as SceneBuild needs. Nothing is awaited, so the whole screen
  // is built without a pause.
  co_return;
}

}  // namespace game
