// Screen 13: sixty mission levels in a scrolling grid. Each button shows
// the level's number, the coins a perfect run pays, the stars earned and a
// padlock while it is closed; a heading line counts the progress.

#include "scenes/menu_scene_levels.h"

#include "garage/garage_texts.h"
#include "garage/level_button.h"
#include "garage/menu_manager.h"
#include "platform/core/template.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_sprites.h"

namespace game {
namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Node;
using b::Style;
using eng::vec2;
using eng::vec4;

// The template sizes its cards with these and the grid takes them as its cell size, so a card
// fills its cell exactly. The reward pill's insets are worked out from the height too.
constexpr float kCellWidth = 224, kCellHeight = 236;
constexpr float kListHeight = 272, kTopBar = 150;  // the garage's bottom strip and top bar

const eng::ui::Theme& T() { return eng::ui::Theme::Get(); }

std::shared_ptr<eng::Template> StarTemplate() {
  return std::make_shared<eng::FunctionTemplate>("LevelStar", [](eng::Transform* parent) {
    Node star = b::Icon(Node(parent), "Star", "star", T().star).Size(44, 44).Layout(44, 44);
    return star.go;
  });
}

// The star template is made once and captured by value, so the lambda's shared pointer keeps it
// alive and the cards made from this template share it.
std::shared_ptr<eng::Template> LevelButtonTemplate() {
  auto star = StarTemplate();
  return std::make_shared<eng::FunctionTemplate>("LevelButton", [star](eng::Transform* parent) {
    Node card = b::Empty(Node(parent), "LevelButton").Size(kCellWidth, kCellHeight);
    auto* bg = card.go->AddComponent<eng::ui::Image>();
    bg->sprite = eng::ui::UiSprites::Get().button;
    bg->type = eng::ui::Image::Type::Sliced;
    bg->color = vec4(0.20f, 0.42f, 0.24f, 1.f);
    auto* button = card.go->AddComponent<eng::ui::Button>();
    button->targetGraphic = bg;
    button->pressedScale = 0.94f;
    card.DropShadow({0, -4}, {0, 0, 0, 0.5f});

    b::Label(card, "Level", "", Style::Title().Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap())
        .At(Anchor::StretchTop, {0, -14})
        .Height(96);
    // The row starts empty and centres what is put in it, so one or two stars sit in the middle
    // instead of at the left edge.
    Node stars = b::Row(card, "Stars", 4).At(Anchor::Center, {0, -14}).Size(160, 48);
    stars.Get<eng::ui::HorizontalLayoutGroup>()->childAlignment = eng::TextAnchor::MiddleCenter;
    Node reward = b::Empty(card, "Reward").At(Anchor::StretchBottom, {0, 16}).Height(46);
    auto* pill = reward.go->AddComponent<eng::ui::Image>();
    pill->sprite = eng::ui::UiSprites::Get().pill;
    pill->type = eng::ui::Image::Type::Sliced;
    pill->color = vec4(0, 0, 0, 0.35f);
    pill->raycastTarget = false;
    // The last inset is measured from the card's top: 236 - 62 = 174, which with 16 below leaves
    // 46, the height given above. Change the two together.
    reward.Fill(18, 16, 18, kCellHeight - 62);
    b::Label(reward, "Text", "", Style::Small().Bold().Colour(T().coin).Align(eng::TextAnchor::MiddleCenter).NoWrap())
        .Fill();

    // The lock covers the whole button: a dark veil with a padlock.
    Node lock = b::Fill(card, "Lock", vec4(0.04f, 0.05f, 0.07f, 0.72f)).Fill(4);
    // The veil takes no touches, so a tap on a closed level still reaches the card's Button; the
    // picture alone does not stop a press.
    lock.Raycast(false);
    b::Icon(lock, "Padlock", "lock", vec4(0.85f, 0.88f, 0.92f, 1)).At(Anchor::Center, {0, 8}).Size(84, 84);

    // The component is handed the star template but none of the labels, the row or the lock. Check
    // how LevelButton finds them before renaming or reordering the children.
    auto* level = card.go->AddComponent<LevelButton>();
    level->star = star;
    return card.go;
  });
}

}  // namespace

eng::GameObject* BuildMissionLevelScreen(Node canvas, MenuManager* m) {
  // A quarter of the strip's height, 272 * 0.25 = 68, is kept free below.
  Node screen = b::Empty(canvas, "MissionScreen").Fill(0, kListHeight * 0.25f, 0, kTopBar);
  b::Label(screen, "Title", texts::kTitleMissions.english, Style::Heading().Align(eng::TextAnchor::MiddleCenter))
      .At(Anchor::StretchTop, {0, 0})
      .Height(70);
  Node progress =
      b::Label(screen, "Progress", "", Style::Body().Bold().Colour(T().star).Align(eng::TextAnchor::MiddleCenter))
          .At(Anchor::StretchTop, {0, -66})
          .Height(50);
  b::ScrollView grid = b::ScrollList(screen, "LevelGrid", b::ListLayout::Grid, {kCellWidth, kCellHeight});
  // The progress line ends 66 + 50 = 116 below the screen's top, so an inset of 130 leaves a gap
  // of 14 above the grid.
  grid.root.Fill(120, 0, 120, 130);
  // Darker than the garage's lists: sixty buttons over the showroom read
  // better on a calm background.
  grid.root.Color(vec4(0.02f, 0.03f, 0.05f, 0.7f));
  auto* layout = grid.content.Get<eng::ui::GridLayoutGroup>();
  layout->spacing = vec2(22, 22);
  layout->padding = eng::ui::RectOffset{24, 24, 20, 20};

  // No level button is made here. The menu receives the parent, the template and the progress
  // text, and the grid and that line stay empty until they are filled through these.
  m->levelCardParent = grid.content.transform();
  m->levelCardTemplate = LevelButtonTemplate();
  m->levelProgressText = progress.text();
  return screen.go;
}

}  // namespace game
