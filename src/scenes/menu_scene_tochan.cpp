// Screen 28: the Tochan options. Four choices on the left (opponent,
// difficulty, hook, time of day), the player's record per difficulty on
// the right, and the start button.

#include "scenes/menu_scene_tochan.h"

#include <string>
#include <vector>

#include "garage/menu_manager.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_sprites.h"
#include "tochan/tochan_options.h"

namespace game {
namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Kind;
using b::Node;
using b::Style;
using eng::vec4;

constexpr float kListHeight = 272, kTopBar = 150;  // the garage's bottom strip and top bar

const eng::ui::Theme& T() { return eng::ui::Theme::Get(); }

// The array's length is deduced, so tables of different sizes share this helper. Order is kept:
// entry i of the dropdown is entry i of the table.
template <size_t N>
std::vector<std::string> Options(const std::array<const char*, N>& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

// Lays out one row, caption and dropdown, at the same y. The caption starts at 60 and is 300 wide,
// so it ends at 360, exactly where the dropdown begins.
eng::ui::Dropdown* Choice(Node parent, const char* name, const char* label, float y,
                          const std::vector<std::string>& options, std::function<void(int)> handler) {
  b::Label(parent, std::string(name) + "Label", label, Style::Small().Bold().Colour(T().textMuted))
      .At(Anchor::TopLeft, {60, y})
      .Size(300, 84);
  Node d = b::Dropdown(parent, name, options).At(Anchor::TopLeft, {360, y}).Size(520, T().smallButtonHeight);
  auto* dropdown = d.Get<eng::ui::Dropdown>();
  // Attached after the options are in, so nothing the dropdown reports while it is being built can
  // reach the menu.
  dropdown->onValueChanged.AddListener(std::move(handler));
  return dropdown;
}

// The last two parameters are outputs: the row stores its texts straight into the caller's
// references. The zeros are placeholders until those texts are rewritten.
void RecordRow(Node parent, const char* name, const char* level, float y, eng::Ref<eng::ui::Text>& trophies,
               eng::Ref<eng::ui::Text>& played) {
  Node row = b::Panel(parent, name, T().panelRaised, false).At(Anchor::TopRight, {-50, y}).Size(600, 120);
  b::Label(row, "Level", level, Style::Body().Bold().Colour(T().primary)).At(Anchor::TopLeft, {28, -8}).Size(240, 50);
  b::Icon(row, "Trophy", "trophy", T().primary).At(Anchor::TopRight, {-24, -14}).Size(44, 44);
  trophies =
      b::Label(row, "Trophies", "TROPHIES : 0", Style::Small()).At(Anchor::BottomLeft, {28, 8}).Size(220, 50).text();
  // Keep the widths in step with the trophies text: that one ends at 28 + 220 = 248, this one
  // starts at 600 - 24 - 320 = 256, which leaves 8 units between them.
  played = b::Label(row, "Played", "ALL TIME PLAYED : 0", Style::Small().NoWrap().Align(eng::TextAnchor::MiddleRight))
               .At(Anchor::BottomRight, {-24, 8})
               .Size(320, 50)
               .text();
}

}  // namespace

// The menu pointer is written through at once and captured raw by the handlers, so it must not be
// null and must outlive these controls.
eng::GameObject* BuildTochanOptionsScreen(Node canvas, MenuManager* m) {
  // Keeps clear only 40 % of the bottom strip's height, 272 * 0.4 = 108.8 units, and 150 at the
  // top. On a canvas 1080 high that leaves 821.2, enough for the 700-high panel below.
  Node screen = b::Empty(canvas, "TochanScreen").Fill(0, kListHeight * 0.4f, 0, kTopBar);
  Node panel = b::Panel(screen, "Panel").At(Anchor::Center, {0, 10}).Size(1640, 700);
  b::Label(panel, "Title", "TOCHAN", Style::Title().Align(eng::TextAnchor::MiddleLeft))
      .At(Anchor::TopLeft, {60, -24})
      .Size(600, 100);
  b::Label(panel, "Subtitle", "TRACTOR TUG OF WAR  -  FIRST TO TWO ROUNDS WINS",
           Style::Small().Bold().Colour(T().textMuted).NoWrap())
      .At(Anchor::TopLeft, {64, -118})
      .Size(900, 44);

  // Starts with a single entry, so index 0 means the random opponent; the other three lists are
  // filled from their tables here.
  m->enemyTractor = Choice(panel, "EnemyTractorDropdown", "OPPONENT", -190, {tochan_options::kRandomOpponent},
                           [m](int i) { m->OnEnemyTractorDropdown(i); });
  m->tochanDifficultyTractor =
      Choice(panel, "DifficultyDropdown", "DIFFICULTY", -300, Options(tochan_options::kDifficulties),
             [m](int i) { m->OnDifficultyDropdown(i); });
  m->tochanHookTractor = Choice(panel, "HookDropdown", "HOOK", -410, Options(tochan_options::kHooks),
                                [m](int i) { m->OnTochanHookDropdown(i); });
  m->timeOfDayTractor = Choice(panel, "TimeOfDayDropdown", "TIME OF DAY", -520, Options(tochan_options::kTimesOfDay),
                               [m](int i) { m->OnTimeOfDayDropdown(i); });

  b::Label(panel, "RecordTitle", "YOUR RECORD", Style::Heading().Align(eng::TextAnchor::MiddleLeft))
      .At(Anchor::TopRight, {-50, -40})
      .Size(600, 80);
  // Rows are 120 high and 140 apart, leaving gaps of 20. The last ends 540 below the panel's top,
  // so the start button, raised 40 from the bottom, has 700 - 540 - 40 = 120 units of height
  // before it touches that row.
  RecordRow(panel, "EasyRecord", "EASY", -140, m->easyTrophiesText, m->easyAllTimeText);
  RecordRow(panel, "MediumRecord", "MEDIUM", -280, m->mediumTrophiesText, m->mediumAllTimeText);
  RecordRow(panel, "HardRecord", "HARD", -420, m->hardTrophiesText, m->hardAllTimeText);

  b::Button(panel, "TochanStartButton", "START", Kind::Accent, "play")
      .At(Anchor::BottomRight, {-50, 40})
      .Size(600, T().buttonHeight)
      .OnClick([m] { m->TochanMode(); });
  return screen.go;
}

}  // namespace game
