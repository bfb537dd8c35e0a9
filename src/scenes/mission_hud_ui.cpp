// Layout in canvas units at the theme's 1920 x 1080 reference. The driving
// controls own the bottom of the screen, so the HUD keeps to the top: the
// minimap in the top-right corner, the time left in the middle, the elapsed
// time and the destination pointer on the left.

#include "scenes/mission_hud_ui.h"

#include "missions/destination_readout.h"
#include "missions/hud_manager.h"
#include "missions/level_manager.h"
#include "missions/mission_intro.h"
#include "missions/mission_result_panel.h"
#include "missions/mission_texts.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/template.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/radar_image.h"
#include "platform/ui/radar_overlay.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"

namespace game {
namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Kind;
using b::Node;
using b::Style;
using eng::vec2;
using eng::vec4;

const eng::ui::Theme& T() { return eng::ui::Theme::Get(); }
eng::ui::UiSprites& S() { return eng::ui::UiSprites::Get(); }

constexpr float kMapSize = 330;
constexpr int kHudOrder = 5;         // under the driving panel (10)
constexpr int kEndScreenOrder = 20;  // over it

Node Pill(Node parent, const char* name, vec4 color) {
  Node n = b::Empty(parent, name);
  auto* img = n.go->AddComponent<eng::ui::Image>();
  img->sprite = S().pill;
  img->type = eng::ui::Image::Type::Sliced;
  img->color = color;
  img->raycastTarget = false;
  return n;
}

void BuildTimeLabels(Node canvas, HudManager* hud, LevelManager* runner) {
  Node bg = Pill(canvas, "TimeLeft", vec4(0.05f, 0.07f, 0.1f, 0.72f)).At(Anchor::Top, {0, -28}).Size(440, 88);
  b::Label(bg, "Text", "TIME LEFT: 0",
           Style::Heading().Bold().Colour(T().primary).Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .Fill();
  hud->timeLeftBg = bg.image();
  hud->timeLeftText = bg.Find<eng::ui::Text>();

  Node elapsed = Pill(canvas, "Elapsed", vec4(0.05f, 0.07f, 0.1f, 0.55f)).At(Anchor::TopLeft, {180, -36}).Size(330, 64);
  b::Label(elapsed, "Text", "TIME PASSAD: 0", Style::Small().Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .Fill();
  if (runner) runner->timePassageText = elapsed.Find<eng::ui::Text>();
}

// Below the driving panel's top row and its keyboard hint: the card only
// stays a few seconds, so it may cover the road ahead that long.
void BuildMissionIntro(Node canvas) {
  Node card = Pill(canvas, "MissionIntro", vec4(0.05f, 0.07f, 0.1f, 0.8f)).At(Anchor::Top, {0, -420}).Size(940, 150);
  b::Label(card, "Title", "",
           Style::Heading().Bold().Colour(T().primary).Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit())
      .At(Anchor::StretchTop, {0, -14})
      .Height(70)
      .Fill(40, 70, 40, 12);
  b::Label(card, "Brief", "", Style::Body().Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit()).Fill(40, 14, 40, 80);
  auto* intro = card.go->AddComponent<MissionIntro>();
  intro->titleText = card.Child("Title").text();
  intro->briefText = card.Child("Brief").text();
  intro->group = card.go->AddComponent<eng::ui::CanvasGroup>();
  intro->group->blocksRaycasts = false;  // the driving controls below stay usable
}

void BuildDestinationPointer(Node canvas) {
  Node root = b::Empty(canvas, "Destination").At(Anchor::TopLeft, {180, -116}).Size(330, 96);
  Pill(root, "Plate", vec4(0.05f, 0.07f, 0.1f, 0.62f)).Fill();
  // The arrow turns as a whole; its picture (a right-pointing triangle) is
  // turned a quarter inside it so that the rest pose points up.
  Node arrow = b::Empty(root, "Arrow").At(Anchor::Center, {-107, 0}).Size(64, 64);
  b::Icon(arrow, "Icon", "play", T().primary).Fill().transform()->SetLocalEulerAngles({0, 0, 90});
  b::Label(root, "Distance", "", Style::Heading().Bold().Align(eng::TextAnchor::MiddleLeft).NoWrap())
      .Fill(110, 0, 10, 0);
  auto* readout = root.go->AddComponent<DestinationReadout>();
  readout->distanceText = root.Child("Distance").text();
  readout->arrow = arrow.transform();
}

eng::ui::RadarOverlay* BuildMinimap(Node canvas, std::shared_ptr<eng::RenderTexture> mapImage) {
  Node root = b::Empty(canvas, "Minimap").At(Anchor::TopRight, {-36, -30}).Size(kMapSize, kMapSize);
  b::Picture(root, "Shadow", S().circle, vec4(0, 0, 0, 0.45f))
      .At(Anchor::Center, {0, -6})
      .Size(kMapSize + 26, kMapSize + 26);
  b::Picture(root, "Rim", S().circle, vec4(0.95f, 0.78f, 0.25f, 1))
      .At(Anchor::Center)
      .Size(kMapSize + 12, kMapSize + 12);
  b::Picture(root, "Edge", S().circle, vec4(0.06f, 0.08f, 0.1f, 1)).At(Anchor::Center).Size(kMapSize + 2, kMapSize + 2);
  Node disc = b::Empty(root, "Map").Fill(4);
  auto* image = disc.go->AddComponent<eng::ui::RadarImage>();
  image->texture = std::move(mapImage);
  image->raycastTarget = false;

  // The tractor in the middle, always pointing up: the map turns with it.
  Node player = b::Icon(disc, "Player", "play", vec4(1, 1, 1, 1)).At(Anchor::Center).Size(46, 46);
  player.transform()->SetLocalEulerAngles({0, 0, 90});
  Node destination = b::Icon(disc, "DestinationIcon", "star", T().primary).At(Anchor::Center).Size(52, 52);

  auto* radar = root.go->AddComponent<eng::ui::RadarOverlay>();
  radar->disc = disc.rect;
  radar->AddMarker("Destination", nullptr, destination.rect);
  destination.Active(false);
  return radar;
}

std::shared_ptr<eng::Template> EndStarTemplate() {
  return std::make_shared<eng::FunctionTemplate>("EndStar", [](eng::Transform* parent) {
    return b::Icon(Node(parent), "Star", "star", T().star).Size(120, 120).Layout(120, 120).go;
  });
}

void BuildEndScreen(Node canvas, HudManager* hud) {
  Node screen = b::Fill(canvas, "EndScreen", vec4(0.01f, 0.02f, 0.03f, 0.66f));
  screen.Raycast(true);  // nothing behind the end screen takes taps
  Node content = b::Panel(screen, "Content").At(Anchor::Center, {0, -40}).Size(1000, HudManager::kCompleteHeight);

  // The title sits on a ribbon above the panel, so a short game-over panel
  // still carries it.
  Node header = Pill(content, "Header", T().primary).At(Anchor::Top, {0, 150}).Size(760, 120);
  b::Label(header, "Title", "",
           Style::Title().Bold().Colour(T().primaryText).Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit())
      .Fill(30, 4, 30, 4);
  b::Label(content, "Subtitle", "", Style::Body().Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap().Fit())
      .At(Anchor::Top, {0, 24})
      .Size(960, 50);

  Node stars = b::Row(content, "Stars", 26).At(Anchor::Top, {0, -30}).Size(600, 140);
  stars.Get<eng::ui::HorizontalLayoutGroup>()->childAlignment = eng::TextAnchor::MiddleCenter;

  Node reward = Pill(content, "Reward", vec4(0, 0, 0, 0.35f)).At(Anchor::Top, {0, -190}).Size(460, 96);
  b::Icon(reward, "Coin", "coin", vec4(1)).At(Anchor::Left, {24, 0}).Size(70, 70);
  b::Label(reward, "Amount", "+0",
           Style::Heading().Bold().Colour(T().coin).Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .Fill(90, 0, 20, 0);

  Node buttons = b::Row(content, "Buttons", 28).At(Anchor::Bottom, {0, 24}).Size(940, T().buttonHeight);
  buttons.Get<eng::ui::HorizontalLayoutGroup>()->childAlignment = eng::TextAnchor::MiddleCenter;
  b::Button(buttons, "RetryButton", mission_texts::Text(mission_texts::kRetry), Kind::Secondary, "back")
      .Layout(290, T().buttonHeight)
      .OnClick([hud] { hud->ReloadLevel(); });
  b::Button(buttons, "MenuButton", mission_texts::Text(mission_texts::kGarage), Kind::Secondary, "home")
      .Layout(290, T().buttonHeight)
      .OnClick([hud] { hud->GoToMenu(); });
  b::Button(buttons, "NextButton", mission_texts::Text(mission_texts::kNext), Kind::Accent, "play")
      .Layout(290, T().buttonHeight)
      .OnClick([hud] { hud->LoadNextLevel(); });

  hud->endScreen = screen.go;
  hud->starTemplate = EndStarTemplate();
  auto* panel = screen.go->AddComponent<MissionResultPanel>();
  panel->titleText = header.Find<eng::ui::Text>();
  panel->header = header.image();
  panel->subtitleText = content.Child("Subtitle").text();
  panel->rewardText = reward.Child("Amount").text();
  panel->rewardRow = reward.go;
  panel->starsParent = stars.go;
  auto* audio = screen.go->AddComponent<eng::AudioSource>();
  audio->SetPlayOnAwake(false);
  audio->SetSpatialBlend(0.f);
  panel->audio = audio;
  panel->starClip = eng::Assets::Load<eng::AudioClip>("star_chime");
  panel->coinClip = eng::Assets::Load<eng::AudioClip>("coin_tick");
  panel->failClip = eng::Assets::Load<eng::AudioClip>("mission_fail");
  hud->resultPanel = panel;
  screen.Active(false);
}

}  // namespace

MissionHud BuildMissionHud(LevelManager* runner, std::shared_ptr<eng::RenderTexture> mapImage) {
  Node canvas = b::Canvas("MissionHud", kHudOrder);
  auto* hud = canvas.go->AddComponent<HudManager>();
  hud->levelManager = runner;
  BuildTimeLabels(canvas, hud, runner);
  BuildDestinationPointer(canvas);
  BuildMissionIntro(canvas);
  MissionHud out;
  out.radar = BuildMinimap(canvas, std::move(mapImage));
  // The end screens on a canvas of their own above the driving panel's, so
  // the panel's controls never catch a tap meant for RETRY or NEXT.
  BuildEndScreen(b::Canvas("MissionEndCanvas", kEndScreenOrder), hud);
  out.hud = hud;
  return out;
}

}  // namespace game
