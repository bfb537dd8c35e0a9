// The garage's UI: every numbered screen as an object, the shared back
// button, the bottom card list with its pools' templates, the purchase
// panel, the message line and the exit confirmation, all wired to the
// MenuManager's fields and handlers. Layout is in canvas units at the
// theme's 1920 x 1080 reference (matched on height), so wider phones get
// more room at the sides and never smaller controls.

#include <algorithm>
#include <string>

#include "garage/card_highlight.h"
#include "garage/customization_card.h"
#include "garage/customization_filter_card.h"
#include "garage/garage_camera.h"
#include "garage/garage_texts.h"
#include "garage/menu_manager.h"
#include "garage/screen_title.h"
#include "garage/tire_size_panel.h"
#include "garage/touch_area.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs_store.h"
#include "platform/core/template.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"
#include "playerdata/constants.h"
#include "scenes/garage_links_ui.h"
#include "scenes/language_button_ui.h"
#include "scenes/localized_ui.h"
#include "scenes/menu_scene.h"
#include "scenes/menu_scene_levels.h"
#include "scenes/menu_scene_tochan.h"
#include "scenes/menu_scene_workshop.h"
#include "settings/adaptive_canvas.h"
#include "settings/fps_counter_text_mesh.h"
#include "settings/settings_manager.h"
#include "settings/weather_profile.h"
#include "vehicle/vehicle_profile.h"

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

constexpr float kCardWidth = 196, kCardHeight = 232;
constexpr float kListHeight = 272;  // the bottom strip
// Five filter tabs (all and four silencers) fit left of the purchase panel on a 4:3 screen.
constexpr float kTabWidth = 150, kTabGap = 14, kTabRowWidth = 5 * kTabWidth + 4 * kTabGap;
// Lighter than the panels, so dark parts (black tyres) stand out on their cards.
constexpr vec4 kCardColor{0.30f, 0.36f, 0.46f, 1.f};

// A coloured plate with a label, for the pill-shaped read-outs.
Node Plate(Node parent, const std::string& name, vec4 color) {
  Node n = b::Empty(parent, name);
  auto* img = n.go->AddComponent<eng::ui::Image>();
  img->sprite = eng::ui::UiSprites::Get().pill;
  img->type = eng::ui::Image::Type::Sliced;
  img->color = color;
  img->raycastTarget = false;
  return n;
}

// One card of the bottom list: its own rounded background and button, the
// picture on the first child and the title on the second.
std::shared_ptr<eng::Template> CardTemplate() {
  return std::make_shared<eng::FunctionTemplate>("CustomizationCard", [](eng::Transform* parent) {
    Node card = b::Empty(Node(parent), "Card").Size(kCardWidth, kCardHeight);
    auto* bg = card.go->AddComponent<eng::ui::Image>();
    bg->sprite = eng::ui::UiSprites::Get().panel;
    bg->type = eng::ui::Image::Type::Sliced;
    bg->color = kCardColor;
    auto* button = card.go->AddComponent<eng::ui::Button>();
    button->targetGraphic = bg;
    button->pressedScale = 0.95f;
    card.DropShadow({0, -4}, {0, 0, 0, 0.5f});
    card.Layout(kCardWidth, kCardHeight);
    Node icon = b::Empty(card, "Icon").At(Anchor::Top, {0, -14}).Size(150, 150);
    icon.go->AddComponent<eng::ui::RawImage>()->raycastTarget = false;
    b::Label(card, "Title", "", Style::Small().Bold().Align(eng::TextAnchor::MiddleCenter).Fit())
        .Fill(10, 8, 10, kCardHeight - 70);
    // Marks the item the tractor has on now.
    Node badge = Plate(card, "Fitted", T().primary).At(Anchor::TopRight, {-6, -6}).Size(120, 40);
    Localized(b::Label(badge, "Text", texts::kFitted.english,
                       Style::Small().Bold().Colour(T().primaryText).Align(eng::TextAnchor::MiddleCenter).Fit()),
              texts::kFitted)
        .Fill(6, 2, 6, 2);
    badge.Active(false);
    card.go->AddComponent<CustomizationCard>();
    return card.go;
  });
}

// One filter tab: the title on its first child, its own background and button.
std::shared_ptr<eng::Template> FilterTemplate() {
  return std::make_shared<eng::FunctionTemplate>("CustomizationFilterCard", [](eng::Transform* parent) {
    Node tab = b::Empty(Node(parent), "Tab").Size(kTabWidth, 72);
    auto* bg = tab.go->AddComponent<eng::ui::Image>();
    bg->sprite = eng::ui::UiSprites::Get().pill;
    bg->type = eng::ui::Image::Type::Sliced;
    auto* button = tab.go->AddComponent<eng::ui::Button>();
    button->targetGraphic = bg;
    button->pressedScale = 0.95f;
    tab.Layout(kTabWidth, 72);
    b::Label(tab, "Title", "", Style::Small().Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap()).Fill();
    tab.go->AddComponent<CustomizationFilterCard>();
    return tab.go;
  });
}

// A stat row on the home screen: a label over a bar the player cannot move.
void StatRow(Node parent, const char* name, const texts::Label& label, float y, float max) {
  Node row = b::Empty(parent, name).At(Anchor::TopLeft, {28, y}).Size(324, 86);
  Localized(b::Label(row, "Label", label.english, Style::Small().Bold()), label).At(Anchor::StretchTop).Height(40);
  b::ProgressBar(row, "Bar", max).At(Anchor::StretchBottom, {0, 4}).Height(28);
}

}  // namespace

MenuManager* BuildGarageUi(const GarageContent& content, GarageCamera*& orbit) {
  Node screenRoot = b::Canvas("GarageCanvas");

  // The touch pad behind every control: drags on empty space turn the view.
  Node pad = b::Empty(screenRoot, "OrbitPad").Fill();
  pad.go->AddComponent<TouchArea>();
  orbit = pad.go->AddComponent<GarageCamera>();

  // Soft darkening at the top and bottom edges so labels read over the yard.
  b::Picture(screenRoot, "TopShade", eng::ui::UiSprites::Get().gradient, vec4(0, 0, 0, 0.45f))
      .At(Anchor::StretchTop)
      .Height(260);
  Node bottomShade = b::Picture(screenRoot, "BottomShade", eng::ui::UiSprites::Get().gradient, vec4(0, 0, 0, 0.5f))
                         .At(Anchor::StretchBottom)
                         .Height(320);
  bottomShade.go->transform()->SetLocalScale({1.f, -1.f, 1.f});
  // Every control lives inside the safe area, clear of notches and rounded corners.
  Node canvas = b::Empty(screenRoot, "SafeArea").Fill();
  canvas.go->AddComponent<AdaptiveCanvas>();

  eng::GameObject* host = eng::GameObject::Create("MenuManager");
  auto* m = host->AddComponent<MenuManager>();
  auto* sample = host->AddComponent<eng::AudioSource>();
  sample->SetPlayOnAwake(false);
  // Engine and horn samples follow the sound-effects volume.
  if (auto mixer = eng::Assets::Load<eng::AudioMixer>("Mixers/mainAudioMixer"))
    sample->SetOutputAudioMixerGroup(mixer->FindGroup("SFX"));
  m->testAudioS = sample;
  m->vehicleList = content.vehicleList;
  m->driverTemplate = content.driverTemplate;
  m->cardTemplate = CardTemplate();
  m->cardFilterTemplate = FilterTemplate();
  m->cardPoolSize = 24;
  m->cardFilterPoolSize = 10;
  m->decalTypeColor_Selected = T().primary;
  m->decalTypeColor_UnSelected = T().unselected;

  // ---- Garage home -----------------------------------------------------------
  Node home = b::Empty(canvas, "GarageHome").Fill();
  m->garageScreen = home.go;
  // The name sits under the tractor, above the controls, clear of the driver.
  Node namePlate = b::Empty(home, "NamePlate").At(Anchor::Bottom, {0, 196}).Size(1000, 104);
  b::Label(namePlate, "Name", "", Style::Title().Fit()).Fill();
  m->vehicleNameText = namePlate.Find<eng::ui::Text>();
  b::IconButton(home, "PreviousTractor", "chevronLeft").At(Anchor::Left, {40, -60}).OnClick([m] {
    m->PreviousVehicleButton();
  });
  b::IconButton(home, "NextTractor", "chevronRight").At(Anchor::Right, {-40, -60}).OnClick([m] {
    m->NextVehicleButton();
  });

  // Bought tractor: customise, upgrade and play.
  Node owned = b::Empty(home, "OwnedControls").At(Anchor::StretchBottom, {0, 48}).Height(T().buttonHeight + 20);
  m->unlockVehicleButtons = owned.go;
  Localized(b::Button(owned, "CustomizeButton", texts::kCustomize.english, Kind::Secondary, "wrench"),
            texts::kCustomize)
      .At(Anchor::BottomLeft, {60, 0})
      .Size(400, T().buttonHeight)
      .OnClick([m] { m->CustomizeButton(); });
  Localized(b::Button(owned, "UpgradeButton", texts::kUpgrade.english, Kind::Secondary, "arrowUp"), texts::kUpgrade)
      .At(Anchor::BottomLeft, {490, 0})
      .Size(380, T().buttonHeight)
      .OnClick([m] { m->UpgradeButton(); });
  Localized(b::Button(owned, "PlayButton", texts::kPlay.english, Kind::Accent, "play"), texts::kPlay)
      .At(Anchor::BottomRight, {-60, 0})
      .Size(460, T().buttonHeight + 20)
      .OnClick([m] { m->PlayButton(); });

  // Tractor for sale: its price and the purchase control.
  Node locked = b::Empty(home, "LockedControls").At(Anchor::StretchBottom, {0, 48}).Height(T().buttonHeight + 20);
  m->lockVehicleButtons = locked.go;
  Node pricePlate = Plate(locked, "PricePlate", vec4(0, 0, 0, 0.55f)).At(Anchor::Bottom, {-250, 10}).Size(520, 100);
  b::Icon(pricePlate, "Lock", "lock", T().textMuted).At(Anchor::Left, {30, 0}).Size(52, 52);
  b::Label(pricePlate, "Price", "", Style::Heading().Align(eng::TextAnchor::MiddleCenter).NoWrap()).Fill(90, 0, 24, 0);
  m->vehicleCostText = pricePlate.Find<eng::ui::Text>();
  Localized(b::Button(locked, "BuyTractorButton", texts::kBuyTractor.english, Kind::Accent, "cart"), texts::kBuyTractor)
      .At(Anchor::Bottom, {300, 0})
      .Size(480, T().buttonHeight + 20)
      .OnClick([m] { m->BuyVehicle(); });

  BuildGarageLinks(home, m);

  // A dark backing keeps the hint readable over the bright turntable.
  Node hintPlate = Plate(home, "OrbitHintPlate", vec4(0, 0, 0, 0.6f)).At(Anchor::Bottom, {0, 2}).Size(860, 42);
  Localized(b::Label(hintPlate, "OrbitHint", texts::kHint.english,
                     Style::Small()
                         .Size(24)
                         .Colour(vec4(0.92f, 0.94f, 0.97f, 1.f))
                         .Align(eng::TextAnchor::MiddleCenter)
                         .NoWrap()
                         .Fit()),
            texts::kHint)
      .Fill(24, 0, 24, 0);

  // ---- Tractor stats ---------------------------------------------------------------
  Node stats =
      b::Panel(canvas, "VehicleStates", vec4(0.05f, 0.07f, 0.1f, 0.72f)).At(Anchor::TopLeft, {40, -170}).Size(380, 300);
  m->vehicleStates = stats.go;
  Node statRoot = b::Empty(stats, "Stats").Fill(0, 12, 0, 16);
  m->vehicleStateRoot = statRoot.go;
  // The bars share one scale: the top level of the upgrade tables.
  float barMax = 0.f;
  for (const auto& lvl : DefaultUpgradeLevels()) barMax = std::max(barMax, lvl.value);
  StatRow(statRoot, "Speed", texts::kSpeed, -8, barMax);
  StatRow(statRoot, "Handling", texts::kHandling, -104, barMax);
  StatRow(statRoot, "Braking", texts::kBraking, -200, barMax);

  // ---- The bottom card list --------------------------------------------------------
  Node list = b::Empty(canvas, "CustomizeList").At(Anchor::StretchBottom).Height(kListHeight);
  m->customizeSceen = list.go;
  b::ScrollView scroll = b::ScrollList(list, "Cards", b::ListLayout::Horizontal);
  scroll.root.Fill(40, 16, 40, 8);
  scroll.root.Color(vec4(0.03f, 0.05f, 0.08f, 0.62f));
  m->bottomCardViewRoot = scroll.content.transform();
  // Said instead of cards when the part a list hangs on is missing.
  Node notice = b::Label(list, "Notice", texts::kFitBumperFirst.english,
                         Style::Heading().Align(eng::TextAnchor::MiddleCenter).NoWrap())
                    .Fill(40, 16, 40, 8);
  notice.Active(false);
  m->listNoticeText = notice.Get<eng::ui::Text>();

  // Beside the back button, clear of the balances on the right.
  Node titlePlate = Plate(canvas, "ListTitle", vec4(0, 0, 0, 0.5f)).At(Anchor::TopLeft, {176, -37}).Size(620, 96);
  b::Label(titlePlate, "Text", "", Style::Heading().Align(eng::TextAnchor::MiddleCenter).NoWrap()).Fill();
  auto* highlight = host->AddComponent<CardHighlight>();
  highlight->menu = m;
  highlight->normalColor = kCardColor;
  highlight->selectedColor = T().primary;
  auto* title = host->AddComponent<GarageScreenTitle>();
  title->menu = m;
  title->label = titlePlate.Find<eng::ui::Text>();
  title->plate = titlePlate.go;
  title->cards = scroll.root.Get<eng::ui::ScrollRect>();

  // Filter tabs above the cards.
  // Left-aligned, so the purchase panel on the right never covers a tab.
  Node filters = b::Empty(canvas, "FilterTabs").At(Anchor::BottomLeft, {40, kListHeight + 6}).Size(kTabRowWidth, 84);
  m->listViewFilterPanel = filters.go;
  Node tabRow = b::Row(filters, "Tabs", kTabGap).Fill();
  m->listViewFilterContentRoot = tabRow.transform();

  // The purchase panel: the tapped item's price and the buy control.
  Node purchase = b::Panel(canvas, "PurchasePanel").At(Anchor::BottomRight, {-40, kListHeight + 16}).Size(480, 250);
  m->listViewPurchaseRoot = purchase.go;
  purchase.Active(false);  // shown by the first tap on an item
  b::Label(purchase, "Cost", "", Style::Heading().Align(eng::TextAnchor::MiddleCenter).NoWrap())
      .At(Anchor::StretchTop, {0, -22})
      .Height(70);
  Localized(b::Button(purchase, "BuyButton", texts::kBuy.english, Kind::Accent, "cart"), texts::kBuy)
      .At(Anchor::Bottom, {0, 28})
      .Size(400, T().buttonHeight)
      .OnClick([m] { m->ListViewConfirm(); });

  // The silencer quantity: minus, the number, plus.
  Node qty = b::Panel(canvas, "SilencerQuantity").At(Anchor::BottomRight, {-540, kListHeight + 16}).Size(380, 160);
  m->levelCardQuantityGo = qty.go;
  Localized(
      b::Label(qty, "Caption", texts::kQuantity.english, Style::Small().Bold().Align(eng::TextAnchor::MiddleCenter)),
      texts::kQuantity)
      .At(Anchor::StretchTop, {0, -8})
      .Height(40);
  b::IconButton(qty, "DEC_Button", "minus").At(Anchor::BottomLeft, {20, 16}).Size(92, 92);
  b::IconButton(qty, "INC_Button", "plus").At(Anchor::BottomRight, {-20, 16}).Size(92, 92);
  b::Label(qty, "Text", "1", Style::Title().Align(eng::TextAnchor::MiddleCenter))
      .At(Anchor::Bottom, {0, 18})
      .Size(140, 90);

  // Tyre size and width, applied to the side the filter tab selects.
  Node tyre = b::Panel(canvas, "TireSizeWidth").At(Anchor::Left, {40, 80}).Size(440, 300);
  m->tireSizeWidthPanel = tyre.go;
  Localized(b::Label(tyre, "SizeLabel", texts::kTireSize.english, Style::Small().Bold()), texts::kTireSize)
      .At(Anchor::TopLeft, {32, -24})
      .Size(376, 40);
  auto* sizeSlider = b::Slider(tyre, "SizeSlider", 0.3f, 0.9f, 0.5f)
                         .At(Anchor::TopLeft, {32, -74})
                         .Size(376, T().sliderHeight)
                         .Get<eng::ui::Slider>();
  sizeSlider->onValueChanged.AddListener([m](float v) { m->TireSize(v); });
  Localized(b::Label(tyre, "WidthLabel", texts::kTireWidth.english, Style::Small().Bold()), texts::kTireWidth)
      .At(Anchor::TopLeft, {32, -150})
      .Size(376, 40);
  auto* widthSlider = b::Slider(tyre, "WidthSlider", 0.7f, 1.5f, 1.f)
                          .At(Anchor::TopLeft, {32, -200})
                          .Size(376, T().sliderHeight)
                          .Get<eng::ui::Slider>();
  widthSlider->onValueChanged.AddListener([m](float v) { m->TireWidth(v); });
  auto* follow = tyre.go->AddComponent<TireSizePanel>();
  follow->menu = m;
  follow->sizeSlider = sizeSlider;
  follow->widthSlider = widthSlider;

  // ---- Screens still being built --------------------------------------------------
  m->paintScreen = BuildPaintScreen(canvas, m).go;
  m->upgradeScreen = BuildUpgradeScreen(canvas, m).go;
  m->shopScreen = BuildShopScreen(canvas, m).go;
  m->settingsScreen = BuildSettingsScreen(canvas, m).go;
  // The menu's frame counter, shown when the player turns it on.
  Node fps =
      b::Label(canvas, "FpsCounter", "", Style::Small().Bold().NoWrap()).At(Anchor::BottomLeft, {40, 8}).Size(220, 40);
  fps.go->AddComponent<FPSCounterTextMesh>();
  fps.Active(eng::PrefsStore::GetInt(keys::ShowFpsUi, 0) != 0);
  m->settingsManager->showFpsText = fps.text();
  m->playmodeSelectionScreen = BuildPlayModeScreen(canvas, m).go;
  m->missionSelectionScreen = BuildMissionLevelScreen(canvas, m);
  m->weatherSelectionScreen = BuildWeatherScreen(canvas, m, ShippedWeatherProfiles()).go;
  m->tuningScreen = BuildTuningScreen(canvas, m).go;
  m->tochanSelectionScreen = BuildTochanOptionsScreen(canvas, m);
  m->decalScreen = BuildDecalScreen(canvas, m).go;
  m->decalScreen->SetActive(false);

  // ---- Top bar ---------------------------------------------------------------------
  Node topIcons = b::Row(canvas, "TopIcons", 20).At(Anchor::TopLeft, {40, -30}).Size(480, T().iconButtonSize);
  m->garageTopIconsRoot = topIcons.go;
  b::IconButton(topIcons, "SettingsButton", "settings").Layout(T().iconButtonSize, T().iconButtonSize).OnClick([m] {
    m->SettingsButton();
  });
  b::IconButton(topIcons, "ShopButton", "cart").Layout(T().iconButtonSize, T().iconButtonSize).OnClick([m] {
    m->ShopButton();
  });
  BuildLanguageButton(topIcons, 200, T().iconButtonSize);
  Node back = b::IconButton(canvas, "BackButton", "back").At(Anchor::TopLeft, {40, -30});
  m->backBtnGo = back.go;

  // As wide as its two counters: on a 4:3 screen the list title fits beside it.
  Node balances = b::Row(canvas, "Balances", 18).At(Anchor::TopRight, {-40, -40}).Size(578, 84);
  balances.Get<eng::ui::HorizontalLayoutGroup>()->childAlignment = eng::TextAnchor::MiddleRight;
  Node diamonds = b::CoinCounter(balances, "PremiumBalance", "0").Size(240, 84).Layout(240, 84);
  if (auto* img = diamonds.Child("Coin").image()) {
    img->sprite = eng::ui::UiSprites::Get().Icon("star");
    img->color = {0.55f, 0.85f, 1.f, 1.f};
  }
  m->diamondText = diamonds.Find<eng::ui::Text>();
  // The counter says what it counts: the amount under a small caption.
  if (Node amount = diamonds.Child("Amount"); amount.go) amount.Fill(84, 0, 24, 26);
  Localized(b::Label(diamonds, "Caption", texts::kPremiumBalance.english,
                     Style::Small()
                         .Size(18)
                         .Bold()
                         .Colour(vec4(0.55f, 0.85f, 1.f, 1.f))
                         .Align(eng::TextAnchor::MiddleRight)
                         .NoWrap()
                         .Fit()),
            texts::kPremiumBalance)
      .Fill(84, 52, 24, 4);
  Node coins = b::CoinCounter(balances, "CoinBalance", "0").Layout(320, 84);
  m->currencyText = coins.Find<eng::ui::Text>();

  // ---- Message line ----------------------------------------------------------------
  Node msg = Plate(canvas, "MessageLine", vec4(0.55f, 0.08f, 0.06f, 0.92f)).At(Anchor::Top, {0, -170}).Size(980, 90);
  m->msgBgImg = msg.image();
  b::Label(msg, "Text", "", Style::Body().Bold().Align(eng::TextAnchor::MiddleCenter).NoWrap()).Fill();
  m->msgText = msg.Find<eng::ui::Text>();

  // ---- Exit confirmation ------------------------------------------------------------
  Node exit = b::Fill(screenRoot, "ExitScreen", vec4(0, 0, 0, 0.6f));
  m->exitScreen = exit.go;
  Node dialog = b::Panel(exit, "Dialog").At(Anchor::Center).Size(860, 420);
  Localized(b::Label(dialog, "Title", texts::kExitTitle.english, Style::Heading().Align(eng::TextAnchor::MiddleCenter)),
            texts::kExitTitle)
      .At(Anchor::StretchTop, {0, -40})
      .Height(80);
  Localized(b::Label(dialog, "Body", texts::kExitBody.english, Style::Body().Align(eng::TextAnchor::MiddleCenter)),
            texts::kExitBody)
      .At(Anchor::StretchTop, {0, -130})
      .Height(60);
  Localized(b::Button(dialog, "ExitButton", texts::kExitYes.english, Kind::Danger, "close"), texts::kExitYes)
      .At(Anchor::Bottom, {-200, 44})
      .Size(340, T().buttonHeight)
      .OnClick([m] { m->ExitGame(); });
  Localized(b::Button(dialog, "StayButton", texts::kExitNo.english, Kind::Accent, "check"), texts::kExitNo)
      .At(Anchor::Bottom, {200, 44})
      .Size(340, T().buttonHeight)
      .OnClick([m] { m->ExitScreenState(false); });

  // ---- The fixed menus ---------------------------------------------------------------
  for (const auto& label : texts::kCustomizeMenu) m->customizationMenu.push_back({texts::Text(label), nullptr});
  for (const auto& label : texts::kPaintMenu) m->paintMenu.push_back({texts::Text(label), nullptr});
  for (const auto& label : texts::kDecalMenu) m->decalSelectionMenu.push_back({texts::Text(label), nullptr});
  return m;
}

}  // namespace game
