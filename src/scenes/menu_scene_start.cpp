/*
 * Builds two of the menu's start-up objects in code and returns their components for the caller to
 * hold. The ads object gets its note canvas first, its component second and its build settings
 * last.
 */
#include "scenes/menu_scene_start.h"

#include "ads/ads_manager.h"
#include "gameflow/build_settings.h"
#include "gameflow/gdpr_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_builder.h"

namespace game {
namespace b = eng::ui::build;

AdsManager* BuildAdsManager() {
  const BuildSettings& settings = BuildSettings::Current();
  eng::GameObject* go = eng::GameObject::Create("AdsManager");
  // The controller's first child holds the note panel; it is hidden at start.
  b::Node canvas = b::Canvas("AdsCanvas", 800);
  canvas.transform()->SetParent(go->transform(), false);
  b::Node note = b::Panel(canvas, "NotePanel").At(b::Anchor::Bottom, {0, 40}).Size(1100, 120);
  b::Label(note, "Text", "Ads keep this game free to play. Thank you for your support!",
           b::Style::Body().Align(eng::TextAnchor::MiddleCenter).Fit())
      .Fill(30, 10, 30, 10);
  auto* ads = go->AddComponent<AdsManager>();
  // These fields are filled after AddComponent returns, so code that runs while the component is
  // being attached does not see them yet.
  ads->bannerAdUnitId = settings.bannerAdUnitId;
  ads->interstitialAdUnitId = settings.interstitialAdUnitId;
  ads->AdRepeatTime = settings.adRepeatTimeSeconds;
  return ads;
}

GdprManager* BuildGdprManager() { return eng::GameObject::Create("GdprManager")->AddComponent<GdprManager>(); }

}  // namespace game
