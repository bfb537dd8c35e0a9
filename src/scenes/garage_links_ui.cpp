/*
 * Lays out the garage's outward links from a table: each row gives a button's look, its caption
 * and the MenuManager method it calls. BuildGarageLinks sizes a plate to the number of rows, puts
 * a grid on it and has LinkButton fill one cell per entry. Adding a link therefore means adding a
 * table row, and the plate grows by itself.
 */
#include "scenes/garage_links_ui.h"

#include <functional>

#include "garage/menu_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "scenes/localized_ui.h"

namespace game {
namespace b = eng::ui::build;
using b::Anchor;
using b::Node;
using b::Style;
using eng::vec4;

namespace {

// An 80 high button at the top and a 34 high caption at the bottom leave 10 between them in a 124
// high cell.
constexpr float kCellWidth = 150, kCellHeight = 124, kButton = 80;
constexpr int kColumns = 3;

// The strings must not be null: LinkButton reads icon[0] to choose between icon and letter, so "no
// icon" is written as "".
struct Link {
  const char* name;
  const char* caption;
  const char* key;     // of the caption in the language tables
  const char* icon;    // empty: the letter below stands in
  const char* letter;  // for a page without an icon of ours
  vec4 colour;
  void (MenuManager::*action)();
};

void LinkButton(Node row, const Link& link, MenuManager* menu) {
  Node cell = b::Empty(row, link.name).Layout(kCellWidth, kCellHeight);
  // A link without an icon is still built with "circle", so that the Face/Icon child exists. It is
  // then hidden and the letter drawn over the face, as for Facebook's "f".
  Node button = b::IconButton(cell, "Button", link.icon[0] ? link.icon : "circle", b::Kind::Secondary)
                    .At(Anchor::Top)
                    .Size(kButton, kButton);
  if (auto* face = button.Child("Face").image()) face->color = link.colour;
  if (!link.icon[0]) {
    button.Child("Face/Icon").Active(false);
    b::Label(button.Child("Face"), "Letter", link.letter,
             Style::Heading().Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap())
        .Fill();
  }
  // Copied out so that the callback keeps the method pointer itself and not a reference to the
  // table entry.
  auto action = link.action;
  button.OnClick([menu, action] { (menu->*action)(); });
  Node caption = b::Label(cell, "Caption", link.caption,
                          Style::Small().Size(20).Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap())
                     .At(Anchor::StretchBottom)
                     .Height(34);
  Localized(caption, link.key, link.caption);
}

}  // namespace

void BuildGarageLinks(Node home, MenuManager* menu) {
  static const Link kLinks[] = {
      {"MoreGamesLink",
       "MORE GAMES",
       "LINK_MORE_GAMES",
       "plus",
       "",
       {0.24f, 0.33f, 0.46f, 1.f},
       &MenuManager::MoreGames},
      {"RateGameLink", "RATE US", "LINK_RATE", "star", "", {0.85f, 0.6f, 0.1f, 1.f}, &MenuManager::GoToRateGame},
      {"InstagramLink",
       "INSTAGRAM",
       "LINK_INSTAGRAM",
       "camera",
       "",
       {0.76f, 0.22f, 0.5f, 1.f},
       &MenuManager::goToInstagram},
      {"FacebookLink", "FACEBOOK", "LINK_FACEBOOK", "", "f", {0.23f, 0.35f, 0.6f, 1.f}, &MenuManager::goToFacebook},
      {"YoutubeLink", "YOUTUBE", "LINK_YOUTUBE", "play", "", {0.8f, 0.15f, 0.15f, 1.f}, &MenuManager::goToYoutube},
      {"PrivacyPolicyLink",
       "PRIVACY",
       "LINK_PRIVACY",
       "lock",
       "",
       {0.24f, 0.33f, 0.46f, 1.f},
       &MenuManager::PrivacyPolicy},
  };
  // Rounds up, so a part-filled row still gets its height: six links give (6 + 2) / 3 = 2 rows,
  // and a seventh would give 3. The plate is then 474 by 272, counting the extra 24 each way.
  const int rows = static_cast<int>((std::size(kLinks) + kColumns - 1) / kColumns);
  // A dark plate keeps the captions readable over the bright yard.
  Node plate = b::Panel(home, "OutwardLinks", vec4(0.03f, 0.05f, 0.08f, 0.5f), false)
                   .At(Anchor::TopRight, {-40, -144})
                   .Size(kColumns * kCellWidth + 24, rows * kCellHeight + 24);
  // The inset of 12 on each side uses up that extra 24, leaving exactly three cells of 150 across.
  Node row = b::Grid(plate, "Links", {kCellWidth, kCellHeight}, {0, 0}).Fill(12, 12, 12, 12);
  for (const Link& link : kLinks) LinkButton(row, link, menu);
}

}  // namespace game
