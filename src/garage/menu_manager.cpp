// Start-up, the screen machine with its shared back button, the message line
// and the per-frame work of the garage.

#include "garage/menu_manager.h"

#include <algorithm>
#include <iterator>

#include "driving/character_manager.h"
#include "garage/customization_card.h"
#include "garage/customization_filter_card.h"
#include "garage/screen_title.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehiclephysics/vehicle_controller.h"
#include "playerdata/constants.h"
#include "settings/settings_manager.h"
#include "vehicle/vehicle_profile.h"

namespace game {
namespace {

eng::Ref<MenuManager> instanceCache;

template <class T>
T* FindInChild(eng::GameObject* root, std::string_view childName) {
  if (!root) return nullptr;
  eng::Transform* child = root->transform()->Find(childName);
  return child ? child->gameObject()->GetComponentInChildren<T>(true) : nullptr;
}

// A null reference is skipped, so callers need no check of their own for a panel the scene lacks.
// SetActive is called just when the state differs, so hiding a panel that is already hidden costs
// nothing.
void Show(const eng::Ref<eng::GameObject>& go, bool state) {
  if (go && go->activeSelf() != state) go->SetActive(state);
}

}  // namespace

MenuManager* MenuManager::Instance() { return eng::CachedInstance(instanceCache); }

// ---- Start-up ---------------------------------------------------------------

void MenuManager::Awake() {
  if (backBtnGo) backButton = backBtnGo->GetComponent<eng::ui::Button>();

  speedSlider = FindInChild<eng::ui::Slider>(vehicleStateRoot.get(), "Speed");
  handlingSlider = FindInChild<eng::ui::Slider>(vehicleStateRoot.get(), "Handling");
  brakingSlider = FindInChild<eng::ui::Slider>(vehicleStateRoot.get(), "Braking");

  paintCostText = FindInChild<eng::ui::Text>(paintScreen.get(), "Cost");
  listViewCostText = FindInChild<eng::ui::Text>(listViewPurchaseRoot.get(), "Cost");
  if (listViewPurchaseRoot)
    if (eng::Transform* buy = listViewPurchaseRoot->transform()->Find("BuyButton"))
      listViewBuyButton = buy->gameObject();
  tuningCostText = FindInChild<eng::ui::Text>(tuningScreen.get(), "Cost");

  // The scene's colours are kept because SetMsgAlpha overwrites the live ones while fading;
  // scaling the live alpha again and again would lose the full value.
  if (msgBgImg) msgBgCol = msgBgImg->color;
  if (msgText) msgTxtCol = msgText->color;

  if (levelCardQuantityGo) {
    eng::GameObject* q = levelCardQuantityGo.get();
    levelCardQtity_INC_BTN = FindInChild<eng::ui::Button>(q, "INC_Button");
    levelCardQtity_DEC_BTN = FindInChild<eng::ui::Button>(q, "DEC_Button");
    if (levelCardQtity_INC_BTN) levelCardQtity_INC_BTN->onClick.AddListener([this] { incItemQtty(); });
    if (levelCardQtity_DEC_BTN) levelCardQtity_DEC_BTN->onClick.AddListener([this] { decItemQtty(); });
    // The text child: the child named "Text" when there is one (the widget
    // may carry a caption too), else the first label that is not one of the
    // two buttons' own.
    if (eng::Transform* named = q->transform()->Find("Text"))
      levelCardQtity_Text = named->gameObject()->GetComponent<eng::ui::Text>();
    // Runs only as a fallback: when the child named "Text" gave a label, the first pass breaks out
    // at once. Children that carry a Button are skipped, or a button's own caption could be
    // overwritten with the quantity.
    for (eng::Transform* child : q->transform()->children()) {
      if (levelCardQtity_Text) break;
      if (child->gameObject()->GetComponent<eng::ui::Button>()) continue;
      levelCardQtity_Text = child->gameObject()->GetComponentInChildren<eng::ui::Text>(true);
    }
    SetQuantityText();
  }
}

// The order matters. The stored index is brought into range before tractors are spawned, and
// CurrentVehicle() has nothing to return until they are. Card pools and stored paint come before
// the card pictures, and the balances before InitVehicle.
void MenuManager::Start() {
  // Without a tractor list the count is 0 and the range check is skipped, so the stored index
  // stays as read.
  const int count = vehicleList ? static_cast<int>(vehicleList->vehicleTemplates.size()) : 0;
  currentVehicleIndex = eng::PrefsStore::GetInt(Constants::SelectedVehicleIndexKey, 0);
  if (count > 0 && (currentVehicleIndex < 0 || currentVehicleIndex >= count)) {
    // A list shortened since the choice was stored: show the first tractor
    // rather than index past the end. The stored value is left alone; Play
    // writes a valid one.
    eng::Log::Error("garage: stored tractor index " + std::to_string(currentVehicleIndex) +
                    " is outside the tractor list of " + std::to_string(count) + "; showing tractor 0");
    currentVehicleIndex = 0;
  }

  SpawnVehicles();
  // The settings screen shows the stored options once here: any that
  // differ from what is applied are stored and applied again, and a fresh
  // install stores the screen's defaults, so the screen and the renderer
  // never disagree.
  if (settingsManager) settingsManager->InitSettings();
  // The scene may leave any panel active, so all are hidden before the home panels are shown.
  DisableScreens();
  Show(garageScreen, true);
  Show(vehicleStates, true);
  CreateCardPools();
  // The pictures show the stored paint of the tractor shown first.
  if (VehicleProfile* first = CurrentVehicle()) first->ResetColors();
  PrepareCardIcons();
  // Records which paint the pictures were taken with, so a later comparison with ShownPaintKey()
  // can tell whether they are out of date.
  cardPicturesPaint = ShownPaintKey();
  for (auto& vehicle : vehicleProfile)
    if (vehicle) vehicle->SetActive(false);

  if (driverTemplate) {
    eng::GameObject* driver = eng::Instantiate(*driverTemplate);
    driverMotor = driver ? driver->GetComponentInChildren<CharacterManager>(true) : nullptr;
    if (!driverMotor) eng::Log::Error("garage: the driver template has no CharacterManager");
  }

  // The balances are read before the first tractor's price is coloured, so
  // the first price shows red or white against the real balance.
  UpdateCurrencyText();
  UpdatePremiumCurrencyText();
  InitVehicle();
  UpdateCurrencyText();
  UpdatePremiumCurrencyText();
  LoadLevelsCard();
  Show(exitScreen, false);
  CreateDecalTextures();
  SetupTochanOptions();

  // The home screen as ChangeScreen(0) leaves it: no back button, top icons shown.
  currentScreenIndex = 0;
  SetupBackButton(false, nullptr);
}

// ---- Per frame ----------------------------------------------------------------

void MenuManager::Update() {
  // A new message sets the timer to 4, and it falls by 2 per second. SetMsgAlpha clamps to 1, so
  // the line stays at full strength for 1.5 seconds (4 down to 1) and fades in the last half
  // second. The frame that takes the timer below zero still sets the alpha, clamped to 0, so no
  // faint text remains. The starting value 0 passes the test too, which hides the line on the
  // first frame.
  if (mgsTimer >= 0.f) {
    mgsTimer -= eng::Time::deltaTime() * 2.f;
    SetMsgAlpha(mgsTimer);
  }
  if (EscapePressedThisFrame() && exitScreen) exitScreen->SetActive(!exitScreen->activeSelf());
  KeepDisplayedTractorAwake();
  // Waits until no message is running, so the save warning cannot replace one the player is still
  // reading.
  if (mgsTimer < 0.f) ShowSaveProblemOnce();
}

bool MenuManager::EscapePressedThisFrame() const {
  // Escape is the desktop's device back key.
  return eng::Input::backPressed();
}

void MenuManager::KeepDisplayedTractorAwake() {
  // Update repeats this every frame, so a sleep flag set by the controller in between is cleared
  // again at the next one.
  VehicleProfile* t = CurrentVehicle();
  if (t && t->carController) t->carController->isSleeping = false;
}

// ---- Screens ---------------------------------------------------------------------

int MenuManager::BackScreenOf(int index) {
  // The screens form a tree, and this gives the parent: woofer paint 15 goes back to 2, then 1,
  // then 0. Home and numbers without a screen give -1. A new screen needs an entry here as well as
  // in ChangeScreen.
  switch (index) {
    case 1:
    case 9:
    case 10:
    case 11:
    case 12:
      return 0;
    case 2:
    case 3:
    case 4:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 29:
    case 30:
    case 31:
    case 32:
    case 40:
    case 41:
      return 1;
    case 5:
    case 6:
    case 7:
    case 8:
    case 15:
    case 20:
      return 2;
    case 13:
    case 28:
    case 34:
      return 12;
    default:
      return -1;
  }
}

// Hides everything, records the new number, then shows that screen's panels and rewires the back
// button. Fixed screens return from inside the switch; list screens leave it through default and
// are filled by FillListScreen below. It does not undo previews: OnBackScreen does that before
// calling it.
void MenuManager::ChangeScreen(int index) {
  DisableScreens();
  currentScreenIndex = index;
  const int back = BackScreenOf(index);
  // Builds the back action for this screen. The parent number is captured by value because the
  // click comes long after this call has returned.
  auto backTo = [this, back] { return [this, back] { OnBackScreen(back); }; };

  switch (index) {
    case 0:
      Show(garageScreen, true);
      Show(vehicleStates, true);
      SetupBackButton(false, nullptr);
      return;
    case 5:
    case 6:
    case 7:
    case 8:
    case 15:
    case 20:
      Show(paintScreen, true);
      SetupBackButton(true, backTo());
      ColorCostText(paintCostText.get(), paintCost);
      return;
    case 9:
      Show(upgradeScreen, true);
      Show(vehicleStates, true);
      SetupBackButton(true, backTo());
      ColorUpgradeRows();
      return;
    case 10:
      Show(shopScreen, true);
      SetupBackButton(true, backTo());
      return;
    case 11:
      Show(settingsScreen, true);
      SetupBackButton(true, backTo());
      return;
    case 12:
      Show(playmodeSelectionScreen, true);
      SetupBackButton(true, backTo());
      return;
    case 13:
      Show(missionSelectionScreen, true);
      SetupBackButton(true, backTo());
      return;
    case 34:
      Show(weatherSelectionScreen, true);
      SetupBackButton(true, backTo());
      return;
    case 22: {
      Show(tuningScreen, true);
      // Tuning is no card list, yet it borrows the list's filter strip for the tyre tabs.
      // DisableScreens has just hidden that strip, so it is set up again on each entry.
      if (VehicleProfile* t = CurrentVehicle()) SetupBottomFilterListScreen(t->TireFilters());
      SetupBackButton(true, backTo());
      ColorCostText(tuningCostText.get(), tuningCost);
      return;
    }
    case 28:
      Show(tochanSelectionScreen, true);
      SetupBackButton(true, backTo());
      ShowTochanChoices();
      return;
    default:
      break;
  }
  // Entering a list: the tractor shows its stored parts, which are the fitted ones.
  if (VehicleProfile* t = CurrentVehicle())
    fittedItems.Capture(*t, index);
  else
    fittedItems.Clear();
  // Filling comes before showing, and the result decides whether the list appears at all. The
  // purchase panel starts hidden on every entry.
  if (FillListScreen(index)) {
    ListViewSetActive(true, false);
    SetupBackButton(true, backTo());
  }
  // Any other number: every screen stays hidden and the back button keeps
  // whatever it did before.
}

// The argument is the screen to go to, while currentScreenIndex still names the one being left.
// The preview or unsaved change of that screen must therefore be undone before ChangeScreen
// overwrites the number. A new screen with a preview needs its own case here, or the tractor would
// keep showing the preview.
void MenuManager::OnBackScreen(int index) {
  VehicleProfile* t = CurrentVehicle();
  if (t) {
    switch (currentScreenIndex) {
      case 3:
        t->PreviewBumper(-1);
        break;
      case 4:
        t->PreviewRoof(-1);
        break;
      case 5:
        t->ResetTireColor();
        break;
      case 6:
        t->ResetRimColor();
        break;
      case 7:
        t->ResetBumperColor();
        break;
      case 8:
        t->ResetRoofColor();
        break;
      case 14:
        t->PreviewWoofer(-1);
        break;
      case 15:
        t->ResetWooferColor();
        break;
      case 16:
        t->PreviewTire(-1, 0);
        break;
      case 17:
        // The decal editor lies over the decal menu and is not among the panels DisableScreens
        // hides, so it is closed here. The text field is emptied before ResetDecal, so the reset
        // has the last word on what the part shows.
        if (decalInputField) decalInputField->SetText("");
        t->ResetDecal(decalType);
        Show(decalScreen, false);
        break;
      case 18:
        t->PreviewSteering(-1);
        break;
      case 19:
        // The quantity multiplies the silencer price, so it returns to 1 and the next visit does
        // not start with a leftover count.
        levelCardQtity = 1;
        SetQuantityText();
        t->ResetSilencer();
        break;
      case 20:
        t->ResetSilencerColor();
        break;
      case 21:
        t->PreviewRim(-1, 0);
        break;
      case 22:
        t->ResetTuning();
        break;
      case 23:
        t->PreviewSpinner(-1, 0);
        break;
      case 24:
        t->PreviewWheelLed(-1, 0);
        break;
      case 25:
        t->ResetSilencerAccessories();
        break;
      case 26:
        t->PreviewBumperAccessory(-1, 0);
        break;
      case 27:
        t->PreviewBumperFlag(-1, 0);
        break;
      case 29:
        t->PreviewBumperChains(-1);
        break;
      case 30:
        t->PreviewMudguardRod(-1);
        break;
      case 31:
        t->PreviewFrontIndicatorLight(-1);
        break;
      case 32:
        t->PreviewRearIndicatorLight(-1);
        break;
      case 40:
        t->PreviewEngineSound(-1);
        break;
      case 41:
        t->PreviewHornSound(-1);
        break;
      default:
        break;
    }
  } else if (currentScreenIndex == 19) {
    // The quantity belongs to the menu, not to the tractor, so it is reset even with none on
    // display.
    levelCardQtity = 1;
    SetQuantityText();
  }
  ChangeScreen(index);
  // Runs on every way back, so an engine or horn sample does not play on after its list is left.
  StopPreviewSound();
}

// Pointers are listed so that the references themselves are not copied. The exit dialog is left
// out on purpose of the loop's effect: it stays as it is through a screen change. A new full
// screen has to be added here, or it would remain visible under the next one.
void MenuManager::DisableScreens() {
  for (const auto* go :
       {&garageScreen, &settingsScreen, &customizeSceen, &paintScreen, &upgradeScreen, &shopScreen,
        &playmodeSelectionScreen, &missionSelectionScreen, &weatherSelectionScreen, &tuningScreen, &vehicleStates,
        &levelCardQuantityGo, &listViewFilterPanel, &tireSizeWidthPanel, &tochanSelectionScreen})
    Show(*go, false);
}

void MenuManager::SetupBackButton(bool hasBackButton, std::function<void()> backAction) {
  Show(backBtnGo, hasBackButton);
  if (backButton) {
    // One button serves all screens, so the old action is removed first; otherwise a single click
    // would run the actions of earlier screens too. An empty action leaves the button with no
    // listener.
    backButton->onClick.RemoveAllListeners();
    if (backAction) backButton->onClick.AddListener(std::move(backAction));
  }
  Show(garageTopIconsRoot, !hasBackButton);
}

void MenuManager::ListViewSetActive(bool state, bool confirmMenuState) {
  Show(customizeSceen, state);
  Show(listViewPurchaseRoot, confirmMenuState);
}

// ---- Message line and exit ------------------------------------------------------

void MenuManager::ShowMsg(const std::string& text) {
  // Only the text and the timer are set; the next Update makes the line visible. A second message
  // replaces the first and starts the full time again.
  if (msgText) msgText->text = text;
  mgsTimer = 4.f;
}

// Titles and prices are stored as finished strings, so they do not follow a language change by
// themselves and are composed again here.
void MenuManager::OnLanguageChanged() {
  auto retitle = [](std::vector<CardItem>& items, const auto& labels) {
    // Stops at the shorter of the two, so a menu with more or fewer entries than its label table
    // is never indexed past the end. Titles are matched by position only.
    for (size_t i = 0; i < items.size() && i < std::size(labels); ++i) items[i].title = texts::Text(labels[i]);
  };
  retitle(customizationMenu, texts::kCustomizeMenu);
  retitle(paintMenu, texts::kPaintMenu);
  retitle(decalSelectionMenu, texts::kDecalMenu);
  // The result can be ignored: on a screen that is no list there are no cards to fill again.
  FillListScreen(currentScreenIndex);
  if (VehicleProfile* t = CurrentVehicle(); t && vehicleCostText)
    vehicleCostText->text = texts::CostText(t->vehicleCost);
  if (auto* title = eng::FindFirst<GarageScreenTitle>(true)) title->Refresh();
  SetupUpgradeRows();  // the rows' prices are in the language's words
}

// Takes the raw timer value, which may be 4 or slightly negative. The clamped value scales the
// remembered alpha, so a background of 0.8 shows at 0.4 when half faded and never gets denser than
// the scene made it.
void MenuManager::SetMsgAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.f, 1.f);
  if (msgBgImg) msgBgImg->color = eng::vec4(msgBgCol.r, msgBgCol.g, msgBgCol.b, msgBgCol.a * alpha);
  if (msgText) msgText->color = eng::vec4(msgTxtCol.r, msgTxtCol.g, msgTxtCol.b, msgTxtCol.a * alpha);
}

void MenuManager::ExitScreenState(bool state) { Show(exitScreen, state); }

void MenuManager::ExitGame() {
  eng::Log::Info("garage: quitting");
  eng::Application::Quit(0);
}

// ---- Home and play-mode buttons -------------------------------------------------

void MenuManager::CustomizeButton() { ChangeScreen(1); }
void MenuManager::UpgradeButton() { ChangeScreen(9); }
void MenuManager::ShopButton() { ChangeScreen(10); }
void MenuManager::SettingsButton() { ChangeScreen(11); }
// Browsing alone does not store the shown tractor; SelectVehicle is called here, on the way to the
// play modes.
void MenuManager::PlayButton() {
  ChangeScreen(12);
  SelectVehicle();
}
// This screen and the Tochan options both have play mode 12 as their parent, so back leads there
// and not home.
void MenuManager::MissionModeButton() { ChangeScreen(13); }
void MenuManager::TochanSelectionButton() { ChangeScreen(28); }

}  // namespace game
