// The upgrade screen (three rows: speed, handling, braking), the tuning
// screen (camber and ride height for the axles the filter tab picks) and
// the shop (the two balances and what they are for).

#include <string>

#include "garage/garage_texts.h"
#include "garage/garage_workshop_texts.h"
#include "garage/menu_manager.h"
#include "garage/tuning_panel.h"
#include "garage/vehicle_upgrade_item.h"
#include "garage/workshop_title.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_sprites.h"
#include "scenes/menu_scene_workshop.h"

namespace game {
namespace {

namespace b = eng::ui::build;
using b::Anchor;
using b::Kind;
using b::Node;
using b::Style;
using eng::vec4;
using workshop_ui::Localized;

// In canvas units. The first row starts 110 below the panel's top and rows are 20 apart, so three
// rows end at 110 + 3 * 170 + 2 * 20 = 660, inside the 720-high panel. A taller row or a fourth
// one needs a taller panel in BuildUpgradeScreen.
constexpr float kRowHeight = 170;

// One index drives the whole row: its object name, heading, hint, place in the stack and the
// number its button hands to OnUpgradeButtonClick. It must be 0 to 2, because kNames has three
// entries and the index is not checked here.
VehicleUpgradeItem* UpgradeRow(Node parent, int index, MenuManager* m) {
  const auto& theme = eng::ui::Theme::Get();
  // Full width of the panel less a margin, stacked from the heading down.
  static constexpr const char* kNames[] = {"SpeedRow", "HandlingRow", "BrakingRow"};
  Node row = b::Panel(parent, kNames[index], theme.panelRaised, false);
  // Anchored to both ends of the parent's top edge, so the width in the size delta is relative:
  // -60 in the 1000-wide panel gives a 940-wide row with 30 free on either side.
  row.rect->SetAnchors({0, 1}, {1, 1});
  row.rect->SetPivot({0.5f, 1});
  row.rect->SetSizeDelta({-60, kRowHeight});
  // Y runs downwards as negative values: rows 0, 1 and 2 land at -110, -300 and -490.
  row.rect->SetAnchoredPosition({0, -110 - index * (kRowHeight + 20)});
  Localized(b::Label(row, "TitleText", texts::kUpgradeRows[index].english, Style::Heading()),
            texts::kUpgradeRows[index])
      .At(Anchor::TopLeft, {30, -18})
      .Size(460, 64);
  Localized(b::Label(row, "Hint", texts::kUpgradeRowHints[index].english, Style::Muted().Size(26)),
            texts::kUpgradeRowHints[index])
      .At(Anchor::BottomLeft, {30, 22})
      .Size(460, 50);
  b::Label(row, "LvlText", "", Style::Heading().Colour(theme.primary).Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .At(Anchor::Right, {-380, 0})
      .Size(200, 70);
  // The price is set when a tractor is shown; the placeholder gives the
  // label its width in the button's row.
  b::Button(row, "Button", texts::CostText(100000), Kind::Primary)
      .At(Anchor::Right, {-24, 0})
      .Size(340, theme.buttonHeight)
      .OnClick([m, index] { m->OnUpgradeButtonClick(index); });
  return row.go->AddComponent<VehicleUpgradeItem>();
}

// Puts a bold caption at y and the slider 56 below it, which leaves 12 under the 44-high caption:
// y = -110 puts the slider at -166. The starting value goes in here, before the caller adds its
// listener, so building the slider does not report a change to the menu.
eng::ui::Slider* TuningSlider(Node panel, const char* name, const texts::Label& label, float y, float min, float max,
                              float value) {
  Localized(b::Label(panel, std::string(name) + "Label", label.english, Style::Body().Bold()), label)
      .At(Anchor::TopLeft, {40, y})
      .Size(560, 44);
  return b::Slider(panel, name, min, max, value)
      .At(Anchor::TopLeft, {40, y - 56})
      .Size(600, eng::ui::Theme::Get().sliderHeight)
      .Get<eng::ui::Slider>();
}

// A live number: the garage's balances change while the shop is open.
void LiveLabel(Node label, std::function<std::string()> textOf) {
  // WorkshopTitle holds on to the function, so whatever textOf captures has to live as long as the
  // label.
  auto* live = label.go->AddComponent<WorkshopTitle>();
  live->label = label.text();
  live->textOf = std::move(textOf);
}

// The icon's colour also tints the amount, which ties the number to its picture. Title and body
// are fixed texts and go through Localized; the amount starts empty and is supplied by the
// function instead.
void ShopCard(Node parent, const char* name, float x, const char* icon, vec4 iconColor, const texts::Label& title,
              const texts::Label& body, std::function<std::string()> amount) {
  Node card =
      b::Panel(parent, name, eng::ui::Theme::Get().panelRaised, false).At(Anchor::Top, {x, -130}).Size(560, 440);
  b::Icon(card, "Icon", icon, iconColor).At(Anchor::TopLeft, {36, -36}).Size(96, 96);
  Localized(b::Label(card, "Title", title.english, Style::Heading()).At(Anchor::TopLeft, {150, -36}).Size(380, 56),
            title);
  Node value =
      b::Label(card, "Amount", "", Style::Title().Colour(iconColor)).At(Anchor::TopLeft, {150, -88}).Size(380, 70);
  LiveLabel(value, std::move(amount));
  Localized(b::Label(card, "Body", body.english, Style::Body()).At(Anchor::TopLeft, {36, -196}).Size(488, 220), body);
}

}  // namespace

// Besides returning the screen, this fills three row fields of the MenuManager, so m must not be
// null.
Node BuildUpgradeScreen(Node canvas, MenuManager* m) {
  Node screen = b::Empty(canvas, "UpgradeScreen").Fill();
  Node panel = b::Panel(screen, "UpgradePanel").At(Anchor::Right, {-40, 20}).Size(1000, 720);
  Localized(b::Label(panel, "Title", texts::kTitleUpgrade.english, Style::Heading()), texts::kTitleUpgrade)
      .At(Anchor::TopLeft, {40, -24})
      .Size(800, 70);
  // The field and the index must agree: passing 1 here would leave speedStateTrans pointing at the
  // row that is named and wired as handling.
  m->speedStateTrans = UpgradeRow(panel, 0, m);
  m->handlingStateTrans = UpgradeRow(panel, 1, m);
  m->brakingStateTrans = UpgradeRow(panel, 2, m);
  return screen;
}

Node BuildTuningScreen(Node canvas, MenuManager* m) {
  Node screen = b::Empty(canvas, "TuningScreen").Fill();
  Node panel = b::Panel(screen, "TuningPanel").At(Anchor::Left, {40, 80}).Size(680, 420);
  Localized(b::Label(panel, "Title", texts::kTitleTuning.english, Style::Heading()), texts::kTitleTuning)
      .At(Anchor::TopLeft, {40, -24})
      .Size(600, 70);
  // Camber runs from -10 to 10 and suspension from 0 to 1; both start in the middle of their
  // range, at 0 and 0.5.
  auto* camber = TuningSlider(panel, "CamberSlider", texts::kCamber, -110, -10.f, 10.f, 0.f);
  camber->onValueChanged.AddListener([m](float v) { m->CamberTuninig(v); });
  auto* suspension = TuningSlider(panel, "SuspensionSlider", texts::kSuspension, -250, 0.f, 1.f, 0.5f);
  suspension->onValueChanged.AddListener([m](float v) { m->SuspensionTuninig(v); });
  // Needs both sliders, so it is added once they exist. It gets the same slider objects whose
  // listeners call the menu, which means that a value set through either side concerns the other.
  auto* follow = panel.go->AddComponent<TuningPanel>();
  follow->menu = m;
  follow->camberSlider = camber;
  follow->suspensionSlider = suspension;
  // Hung on the screen, not on the panel, so that it sits in the screen's corner. PurchaseBox
  // keeps a reference to tuningCost and rereads it, so the argument has to be the manager's own
  // field and not a local copy.
  workshop_ui::PurchaseBox(screen, m->tuningCost, texts::kApplyTuning, "TuningApplyButton",
                           [m] { m->ConfirmTuninig(); });
  return screen;
}

Node BuildShopScreen(Node canvas, MenuManager* m) {
  // A black layer at 35 percent dims what lies behind the shop; the upgrade and tuning screens
  // have an empty root and leave the view clear.
  Node screen = b::Fill(canvas, "ShopScreen", vec4(0, 0, 0, 0.35f));
  Node panel = b::Panel(screen, "ShopPanel").At(Anchor::Center, {0, -20}).Size(1280, 660);
  Localized(b::Label(panel, "Title", texts::kTitleShop.english, Style::Heading().Align(eng::TextAnchor::MiddleCenter)),
            texts::kTitleShop)
      .At(Anchor::StretchTop, {0, -30})
      .Height(70);
  const auto& theme = eng::ui::Theme::Get();
  // The cards are 560 wide and centred 300 to either side of the middle, which leaves 40 between
  // them and 60 to the edges of the 1280-wide panel. The functions capture the manager and not the
  // number, so a changed balance can show without rebuilding the screen.
  ShopCard(panel, "Coins", -300, "coin", theme.coin, texts::kShopCoins, texts::kShopCoinsBody,
           [m] { return std::to_string(m->totalCurrency); });
  ShopCard(panel, "Diamonds", 300, "star", vec4(0.55f, 0.85f, 1.f, 1.f), texts::kShopStars, texts::kShopStarsBody,
           [m] { return std::to_string(m->totalPremiumCurrency); });
  return screen;
}

}  // namespace game
