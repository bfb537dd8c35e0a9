// The Tochan panel: the score board with the tug meter, the heat bar with its
// limit, both throttle layouts with the layout switch, the camera and garage
// buttons, and the countdown, round and match-result panels. Canvas units at
// the theme's 1920 x 1080 reference, matched on height.

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"
#include "platform/vehiclephysics/drive_button.h"
#include "scenes/tochan_scene.h"
#include "tochan/tochan_game_manager.h"
#include "tochan/tochan_mode_ui.h"
#include "tochan/tochan_panel_widgets.h"

namespace game {

namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Kind;
using b::Node;
using b::Style;
using eng::vec2;
using eng::vec4;

// Shorthand for the shared theme; the builders below read colours and button sizes from it.
const eng::ui::Theme& T() { return eng::ui::Theme::Get(); }
constexpr vec4 kPlayerColour{0.33f, 0.76f, 0.27f, 1.f};
constexpr vec4 kCpuColour{0.89f, 0.27f, 0.2f, 1.f};
constexpr vec4 kShade{0.03f, 0.04f, 0.07f, 0.72f};

// Makes a pill-shaped backing. Sliced drawing stretches the middle of the sprite and keeps its
// rounded ends, so one sprite serves the 170 x 110 score plates and the 46 x 46 knot alike. The
// image is no raycast target, so it takes no taps from what lies under it.
Node Plate(Node parent, const std::string& name, vec4 colour) {
  Node n = b::Empty(parent, name);
  auto* img = n.go->AddComponent<eng::ui::Image>();
  img->sprite = eng::ui::UiSprites::Get().pill;
  img->type = eng::ui::Image::Type::Sliced;
  img->color = colour;
  img->raycastTarget = false;
  return n;
}

// Builds one pull button at the bottom right corner and returns the DriveButton added last, which
// the caller hands to the game manager. The picture has raycasts switched on because it is the
// surface that has to feel the finger.
eng::DriveButton* Throttle(Node parent, const char* name, const char* label, vec2 at, vec2 size) {
  Node n = b::Picture(parent, name, eng::ui::UiSprites::Get().button, vec4(0.16f, 0.62f, 0.24f, 0.9f))
               .At(Anchor::BottomRight, at)
               .Size(size.x, size.y)
               .Raycast(true);
  n.DropShadow({0, -6}, {0, 0, 0, 0.5f});
  // The arrow's offset follows the button's height, so it sits above the label in both shapes: 330
  // tall gives about 40 units above the centre, 560 tall gives about 67.
  b::Icon(n, "Arrow", "arrowUp", vec4(1, 1, 1, 0.85f)).At(Anchor::Center, {0, size.y * 0.12f}).Size(110, 110);
  b::Label(n, "Label", label, Style::ButtonLabel(vec4(1.f)).Size(44).Align(eng::TextAnchor::MiddleCenter))
      .At(Anchor::StretchBottom, {0, 26})
      .Height(70);
  return n.go->AddComponent<eng::DriveButton>();
}

// Score board: the player's rounds on the right (the side their tractor
// pulls towards in the main view), the computer's on the left, and the tug
// meter between the finish lines below.
void ScoreBoard(Node canvas, TochanModeUI* ui, eng::Transform* measure) {
  Node board = b::Panel(canvas, "ScoreBoard", kShade).At(Anchor::Top, {0, -26}).Size(860, 210);
  Node cpu = Plate(board, "CpuPlate", kCpuColour).At(Anchor::TopLeft, {24, -20}).Size(170, 110);
  b::Label(cpu, "EnemyWinCount", "0", Style::Title().Align(eng::TextAnchor::MiddleCenter)).Fill();
  Node you = Plate(board, "PlayerPlate", kPlayerColour).At(Anchor::TopRight, {-24, -20}).Size(170, 110);
  b::Label(you, "PlayerWinCount", "0", Style::Title().Align(eng::TextAnchor::MiddleCenter)).Fill();
  // The names start at 214 so they clear the plates: 24 of margin, 170 of plate and a gap of 20.
  b::Label(board, "CpuName", "CPU", Style::Heading().Align(eng::TextAnchor::MiddleLeft))
      .At(Anchor::TopLeft, {214, -30})
      .Size(200, 90);
  b::Label(board, "YouName", "YOU", Style::Heading().Align(eng::TextAnchor::MiddleRight))
      .At(Anchor::TopRight, {-214, -30})
      .Size(200, 90);
  b::Label(board, "BestOf", "BEST OF 3", Style::Small().Bold().Align(eng::TextAnchor::MiddleCenter))
      .At(Anchor::Top, {0, -50})
      .Size(220, 50);
  // Each plate holds a single label, so a search by type finds the right text. A second text added
  // to a plate could make this pick the wrong one.
  ui->enemyWinCountText = cpu.Find<eng::ui::Text>();
  ui->playerWinCountText = you.Find<eng::ui::Text>();

  // Tug meter: red end, middle tick, green end, and the knot between.
  Node meter = b::Empty(board, "TugMeter").At(Anchor::Bottom, {0, 26}).Size(700, 40);
  // The two halves are 350 wide each and meet at the middle of the 700 wide meter, under the tick.
  Plate(meter, "Cpu", vec4(kCpuColour.r, kCpuColour.g, kCpuColour.b, 0.85f)).At(Anchor::Left).Size(350, 22);
  Plate(meter, "You", vec4(kPlayerColour.r, kPlayerColour.g, kPlayerColour.b, 0.85f)).At(Anchor::Right).Size(350, 22);
  b::Fill(meter, "Middle", vec4(1, 1, 1, 0.9f)).At(Anchor::Center).Size(6, 40);
  Node knot = Plate(meter, "Knot", T().primary).At(Anchor::Center).Size(46, 46);
  auto* tug = board.go->AddComponent<TochanTugMeter>();
  // The meter component gets the transform to measure and the knot to move. Its finish distance
  // comes from the arena layout, so the board and the arena share one figure for the finish lines.
  tug->measure = measure;
  tug->marker = knot.transform();
  tug->finishDistance = TochanArenaLayout::kFinishTravel;
  // Ten units less than half of the 700 wide meter.
  tug->halfWidth = 340.f;
}

void HeatBar(Node canvas, TochanGameManager* m) {
  // Above the bottom middle, where the loading screen's banner stays.
  Node panel = b::Panel(canvas, "HeatPanel", kShade).At(Anchor::BottomLeft, {40, 190}).Size(760, 170);
  b::Label(panel, "Caption", "ENGINE HEAT", Style::Small().Bold()).At(Anchor::TopLeft, {30, -16}).Size(400, 44);
  Node bar = b::ProgressBar(panel, "HeatBar", TochanGameManager::kHeatMax, kPlayerColour)
                 .At(Anchor::Bottom, {0, 34})
                 .Size(700, 56);
  // One slider has two users: the game manager gets it as engineHeatSlider, and the TochanHeatBar
  // below gets it too, so the bar and the warning work from the same value.
  auto* slider = bar.Get<eng::ui::Slider>();
  slider->SetMinValue(0.f);
  m->engineHeatSlider = slider;
  // The limit: a mark at 100 of 120 with its number.
  const float limitX = 700.f * (TochanGameManager::kHeatLimit / TochanGameManager::kHeatMax) - 350.f;
  // limitX counts from the centre of the bar, hence the half width of 350 taken off: 700 * 100 /
  // 120 is 583, less 350 gives 233 to the right. The 700 has to match the bar's width above, or
  // mark and number drift away from the fill.
  b::Fill(bar, "LimitMark", vec4(1, 1, 1, 0.95f)).At(Anchor::Center, {limitX, 0}).Size(8, 76);
  b::Label(panel, "LimitText", "100", Style::Small().Bold().Align(eng::TextAnchor::MiddleCenter))
      .At(Anchor::Bottom, {limitX, 98})
      .Size(120, 40);
  Node warn = Plate(panel, "Overheat", kCpuColour).At(Anchor::TopRight, {-24, -12}).Size(300, 56);
  b::Label(warn, "Text", "OVERHEAT!", Style::Small().Bold().Align(eng::TextAnchor::MiddleCenter)).Fill();
  // Starts hidden; the object is handed to TochanHeatBar below as its warning, together with the
  // limit it belongs to.
  warn.Active(false);
  auto* heat = panel.go->AddComponent<TochanHeatBar>();
  heat->slider = slider;
  // This path has to match the child names that the progress bar builder gives its parts.
  heat->fill = bar.Child("Fill Area/Fill").image();
  heat->warning = warn.go;
  heat->limit = TochanGameManager::kHeatLimit;
}

// Makes a hidden dialog: a dark sheet over the canvas with a panel named "Dialog" on it. It
// returns the sheet, so showing or hiding that one object takes the panel along. Callers fetch the
// panel with Child("Dialog"), so the name is part of the contract.
Node Dialog(Node canvas, const std::string& name, vec2 size) {
  Node dim = b::Fill(canvas, name, vec4(0, 0, 0, 0.45f));
  Node panel = b::Panel(dim, "Dialog").At(Anchor::Center, {0, -20}).Size(size.x, size.y);
  (void)panel;
  dim.Active(false);
  return dim;
}

}  // namespace

// Builds the whole panel and wires it both ways: widgets are stored in the manager and in the
// TochanModeUI, and the buttons call back into those two. The click handlers hold m and ui as
// plain pointers, so both have to be valid here and for as long as the buttons can be tapped.
TochanModeUI* BuildTochanUi(TochanGameManager* m, eng::Transform* measure) {
  Node canvas = b::Canvas("TochanCanvas");
  auto* host = eng::GameObject::Create("TochanModeUI");
  auto* ui = host->AddComponent<TochanModeUI>();
  ui->gameManager = m;

  ScoreBoard(canvas, ui, measure);
  HeatBar(canvas, m);

  // Throttle: the round button or the tall pedal, and the switch between them.
  m->gradualGasButton = Throttle(canvas, "GasButton", "PULL", {-70, 60}, {330, 330});
  // Both throttles stand on the same corner offset and overlap; ChangeControls is what chooses
  // between them.
  m->gradualGasLongButton = Throttle(canvas, "GasPedal", "PULL", {-70, 60}, {250, 560});
  // Comes after both buttons are assigned, and its 0 has to agree with the starting value of
  // layout below.
  m->ChangeControls(0);
  auto layout = std::make_shared<int>(0);
  const float icon = T().iconButtonSize;
  // The top right row is laid out from the edge inwards, with gaps of 20. For an icon size of 100,
  // garage sits at -40, camera at -160 and this button at -280.
  b::Button(canvas, "LayoutButton", "LAYOUT", Kind::Secondary)
      .At(Anchor::TopRight, {-40 - 2 * (icon + 20), -30})
      .Size(260, icon)
      .OnClick([m, layout] {
        *layout = 1 - *layout;
        // The number flips between 0 and 1 on each tap. It lives behind a shared pointer, so it
        // outlasts this function and copies of the handler still change the same value.
        m->ChangeControls(*layout);
      });
  b::IconButton(canvas, "CameraButton", "camera").At(Anchor::TopRight, {-60 - icon, -30}).OnClick([ui] {
    ui->ChangeCamera();
  });
  b::IconButton(canvas, "GarageButton", "home").At(Anchor::TopRight, {-40, -30}).OnClick([ui] { ui->GoToMainMenu(); });
  // The key throttle is given the same two buttons as the manager, so it has to be set up after
  // they exist.
  auto* keys = host->AddComponent<TochanKeyThrottle>();
  keys->shortButton = m->gradualGasButton;
  keys->longButton = m->gradualGasLongButton;
  keys->modeUi = ui;

  // Countdown: one big number in the middle.
  Node countdown = b::Empty(canvas, "CountdownPanel").Fill();
  Node disc = Plate(countdown, "Disc", vec4(0, 0, 0, 0.5f)).At(Anchor::Center, {0, 40}).Size(420, 420);
  b::Label(disc, "CountdownText", "3", Style::Title().Size(230).Bold().Align(eng::TextAnchor::MiddleCenter)).Fill();
  ui->countdownPanel = countdown.go;
  // The disc holds one label, so the search by type returns the countdown number.
  ui->countdownText = disc.Find<eng::ui::Text>();
  countdown.Active(false);

  // Round over, the match goes on.
  Node round = Dialog(canvas, "RoundPanel", {900, 470});
  // Everything for the dialog goes on the inner panel, while roundWinPanel below keeps the outer
  // sheet, the part that is switched on and off.
  Node rd = round.Child("Dialog");
  b::Label(rd, "Caption", "ROUND OVER", Style::Small().Bold().Align(eng::TextAnchor::MiddleCenter))
      .At(Anchor::StretchTop, {0, -30})
      .Height(50);
  b::Label(rd, "RoundWinText", "YOU WIN", Style::Title().Size(110).Bold().Align(eng::TextAnchor::MiddleCenter))
      .At(Anchor::StretchTop, {0, -90})
      .Height(150);
  // The two buttons share the 900 wide panel: this one spans -40 to 400 from the centre and the
  // garage button -415 to -85, which leaves 45 between them.
  b::Button(rd, "ContinueButton", "NEXT ROUND", Kind::Accent, "play")
      .At(Anchor::Bottom, {180, 44})
      .Size(440, T().buttonHeight)
      .OnClick([ui] { ui->NextRound(); });
  b::Button(rd, "RoundGarageButton", "GARAGE", Kind::Secondary, "home")
      .At(Anchor::Bottom, {-250, 44})
      .Size(330, T().buttonHeight)
      .OnClick([ui] { ui->GoToMainMenu(); });
  ui->roundWinPanel = round.go;
  ui->roundWinText = rd.Child("RoundWinText").text();

  // The match result.
  Node result = Dialog(canvas, "ResultPanel", {1060, 660});
  Node rs = result.Child("Dialog");
  b::Icon(rs, "Trophy", "trophy", T().primary).At(Anchor::Top, {0, -36}).Size(130, 130);
  // Starts empty and is reached later through levelWinLoseText. The insets agree with the
  // placement before them: 660 of panel less 370 and 180 leaves the height of 110, with 40 free at
  // both sides.
  b::Label(rs, "ResultText", "", Style::Title().Size(72).Bold().Align(eng::TextAnchor::MiddleCenter).Fit())
      .At(Anchor::StretchTop, {0, -180})
      .Height(110)
      .Fill(40, 370, 40, 180);
  b::Label(rs, "TrophiesText", "", Style::Heading().Align(eng::TextAnchor::MiddleCenter))
      .At(Anchor::StretchTop, {0, -300})
      .Height(70);
  Node reward = b::CoinCounter(rs, "RewardText", "").At(Anchor::Top, {0, -390}).Size(520, 84);
  b::Button(rs, "PlayAgainButton", "PLAY AGAIN", Kind::Accent, "play")
      .At(Anchor::Bottom, {200, 44})
      .Size(440, T().buttonHeight)
      .OnClick([ui] { ui->PlayAgain(); });
  b::Button(rs, "ResultGarageButton", "GARAGE", Kind::Primary, "home")
      .At(Anchor::Bottom, {-260, 44})
      .Size(360, T().buttonHeight)
      .OnClick([ui] { ui->GoToMainMenu(); });
  ui->levelWinPanel = result.go;
  ui->levelWinLoseText = rs.Child("ResultText").text();
  ui->levelTrophiesText = rs.Child("TrophiesText").text();
  // The coin counter is a group of parts, so its number is looked up by type inside it.
  ui->levelRewardText = reward.Find<eng::ui::Text>();
  return ui;
}

}  // namespace game
