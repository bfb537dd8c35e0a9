#pragma once
// MenuManager: the one controller of the menu scene. It owns the garage home
// with the tractor on display, the numbered screens and the single back
// button that is rewired on every screen change, the customisation card
// lists, the coin balances and the fading message line.
//
// Screens are numbered (currentScreenIndex); the numbers are the garage's
// own language and are used as such throughout:
//    0 home          1 customise menu   2 paint menu      3 bumpers
//    4 roofs         5-8 tyre/rim/bumper/roof paint       9 upgrades
//   10 shop         11 settings        12 play mode      13 mission levels
//   14 woofers      15 woofer paint    16 tyres          17 decal menu
//   18 steering     19 silencers       20 silencer paint 21 rims
//   22 tuning       23 wheel spinners  24 wheel LEDs     25 silencer accessories
//   26 bumper accessories  27 flags    28 Tochan options 29 chains
//   30 mudguard rods 31/32 front/rear indicator lights   34 weather
//   40 engine sounds 41 horn sounds    (33 and 35-39 name no screen)
//
// The scene builder fills the fields (scene references first), then the
// engine creates the controller: Awake finds the widgets it needs inside the
// screens, Start spawns the tractors, builds the card pools and shows the
// stored tractor.
//
// Implementation by topic: menu_manager.cpp (start-up, navigation, message
// line, per-frame work), menu_manager_coins.cpp, menu_manager_vehicles.cpp
// (browsing and buying tractors), menu_manager_lists.cpp (card lists, filter
// tabs, previews and purchases of slot items), menu_manager_icons.cpp (card
// pictures), menu_manager_modes.cpp (free roam and the weather choice).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "garage/card_item.h"
#include "garage/fitted_items.h"
#include "garage/garage_texts.h"
#include "localization/language_listener.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "vehicle/sound_modification_profile.h"
#include "vehicle/vehicle_modification_profile.h"

namespace eng {
class AudioSource;
class Material;
class PrefsTransaction;
}  // namespace eng
namespace eng::ui {
class Button;
class Dropdown;
class Image;
class InputField;
class Slider;
class Text;
}  // namespace eng::ui

namespace game {

class CharacterManager;
class CustomizationCard;
class CustomizationFilterCard;
class SettingsManager;
class UIColorPicker;
class VehicleProfile;
class VehicleUpgradeItem;

class MenuManager final : public eng::Component, public LanguageListener {
 public:
  // ---- Scene references and settings, in declaration order --------------
  eng::Ref<eng::Transform> bottomCardViewRoot;        // parent of the card pool
  std::shared_ptr<eng::Template> driverTemplate;      // the driver figure
  std::shared_ptr<eng::Template> cardTemplate;        // one CustomizationCard
  std::shared_ptr<eng::Template> cardFilterTemplate;  // one CustomizationFilterCard
  eng::Ref<eng::Transform> levelCardParent;           // parent of the mission level buttons
  // Silencer quantity widget: children "INC_Button", "DEC_Button" and a text.
  eng::Ref<eng::GameObject> levelCardQuantityGo;
  std::shared_ptr<eng::Template> levelCardTemplate;    // one LevelButton
  std::vector<CardItem> customizationMenu, paintMenu;  // entries 0..20 and 0..5 lead somewhere
  std::vector<CardItem> decalSelectionMenu;            // 0 the woofer, 1 the front bumper
  eng::Ref<eng::GameObject> exitScreen;
  eng::Ref<eng::GameObject> garageScreen, settingsScreen;
  eng::Ref<eng::GameObject> listViewPurchaseRoot;  // its child "Cost" holds the cost text
  eng::Ref<eng::GameObject> listViewFilterPanel;
  eng::Ref<eng::GameObject> tireSizeWidthPanel;
  eng::Ref<eng::Transform> listViewFilterContentRoot;  // parent of the filter tab pool
  eng::Ref<eng::GameObject> customizeSceen;            // the bottom card list
  eng::Ref<eng::GameObject> paintScreen;               // its child "Cost" holds the cost text
  eng::Ref<eng::GameObject> upgradeScreen, shopScreen;
  eng::Ref<eng::GameObject> playmodeSelectionScreen, missionSelectionScreen, weatherSelectionScreen;
  eng::Ref<eng::GameObject> tuningScreen;  // its child "Cost" holds the cost text
  eng::Ref<UIColorPicker> colorPicker;
  eng::Ref<eng::GameObject> vehicleStates;       // speed, handling and braking bars
  eng::Ref<eng::GameObject> garageTopIconsRoot;  // shown exactly when the back button is hidden
  eng::Ref<eng::GameObject> backBtnGo;
  int cardPoolSize = 0;  // must cover the longest list (the scene sets it)
  int cardFilterPoolSize = 10;
  eng::Ref<eng::ui::Text> currencyText, diamondText;
  eng::Ref<eng::ui::Text> vehicleNameText;
  std::shared_ptr<VehicleListSO> vehicleList;
  // Children "Speed", "Handling", "Braking", each holding one slider.
  eng::Ref<eng::GameObject> vehicleStateRoot;
  std::vector<eng::Ref<VehicleProfile>> vehicleProfile;  // spawned tractors, list order
  eng::Ref<VehicleUpgradeItem> speedStateTrans, handlingStateTrans, brakingStateTrans;
  eng::Ref<eng::GameObject> lockVehicleButtons, unlockVehicleButtons;
  eng::Ref<eng::ui::Text> vehicleCostText;
  eng::Ref<eng::GameObject> tochanSelectionScreen;
  eng::Ref<eng::ui::Text> easyTrophiesText, easyAllTimeText, mediumTrophiesText, mediumAllTimeText, hardTrophiesText,
      hardAllTimeText;
  eng::Ref<eng::ui::Dropdown> enemyTractor, tochanDifficultyTractor, tochanHookTractor, timeOfDayTractor;

  // ---- Found at start-up and run-time state -----------------------------
  eng::Ref<eng::ui::Button> backButton;
  std::vector<eng::Ref<CustomizationCard>> cardPool;
  std::vector<eng::Ref<CustomizationFilterCard>> cardFilterPool;
  eng::Ref<eng::ui::Slider> speedSlider, handlingSlider, brakingSlider;
  int currentScreenIndex = 0;
  int selectedListViewItem = 0;
  eng::Ref<eng::ui::Text> listViewCostText, paintCostText, tuningCostText;
  int currentVehicleIndex = 0;
  int totalCurrency = 0, totalPremiumCurrency = 0;
  eng::Ref<SettingsManager> settingsManager;
  int totalMissions = 60;
  eng::Ref<CharacterManager> driverMotor;
  eng::Ref<eng::ui::Image> msgBgImg;
  eng::Ref<eng::ui::Text> msgText;
  eng::vec4 msgBgCol{0, 0, 0, 1}, msgTxtCol{1, 1, 1, 1};  // remembered at start
  float mgsTimer = 0;                                     // message timer: 4 on a new message, falls by 2 per second
  eng::Ref<eng::AudioSource> testAudioS;                  // engine and horn samples
  eng::Ref<eng::ui::InputField> decalInputField;
  int listViewFilterIndex = 0;
  eng::Ref<eng::ui::Button> levelCardQtity_INC_BTN, levelCardQtity_DEC_BTN;
  eng::Ref<eng::ui::Text> levelCardQtity_Text;
  int levelCardQtity = 1;  // silencers to mount, 1 up to the tractor's mount points
  int onItemClickIndex = 0;
  // The line a list shows instead of its cards when the part they hang on
  // is missing ("FIT A BUMPER FIRST"); hidden otherwise.
  eng::Ref<eng::ui::Text> listNoticeText;
  eng::Ref<eng::GameObject> listViewBuyButton;  // child "BuyButton" of the purchase panel, found at start
  FittedItems fittedItems;                      // what the open list's slot has fitted now
  eng::Ref<eng::ui::Slider> roughnessSlider, metalicSlider;
  int paintCost = 1000;
  int maxUpgradeLvls = 5;
  eng::Ref<eng::GameObject> decalScreen;
  int decalType = 0, wooferDecalIndex = 0, bumperDecalIndex = 0;
  std::string wooferDecalText, bumperDecalText;
  int decalCost = 1000;
  eng::vec4 decalTypeColor_Selected{1, 0.76f, 0.1f, 1}, decalTypeColor_UnSelected{0.16f, 0.18f, 0.22f, 0.9f};
  std::vector<eng::Ref<eng::ui::Image>> decalTypeButtonsImg;
  std::shared_ptr<eng::Material> wooferDuoMat, wooferQuadMat, wooferHexaMat, frontBumperMat;
  int tuningCost = 2000;
  eng::vec4 defaultUpgradeButtonColor{0, 0, 0, 1}, OutOfMoneyUpgradeButtonColor{1, 0, 0, 1};

  // The controller of the loaded menu scene, or null.
  static MenuManager* Instance();

  // ---- Life cycle (menu_manager.cpp) -------------------------------------
  void Awake() override;   // first half of the start-up: find the widgets
  void Start() override;   // second half: tractors, pools, first screen
  void Update() override;  // message fade, device back key, tractor kept awake

  // ---- Navigation (menu_manager.cpp) -------------------------------------
  void ChangeScreen(int index);
  void OnBackScreen(int index);
  void DisableScreens();
  void SetupBackButton(bool hasBackButton, std::function<void()> backAction);
  void ListViewSetActive(bool state, bool confirmMenuState);
  void ShowMsg(const std::string& text);
  // Card titles and prices are composed here, so a language change fills them again.
  void OnLanguageChanged() override;
  void ShowMsg(const texts::Label& message) { ShowMsg(texts::Text(message)); }
  void SetMsgAlpha(float alpha);
  void ExitScreenState(bool state);
  void ExitGame();
  void SetupPlayerIK();

  void CustomizeButton();
  void UpgradeButton();
  void ShopButton();
  void SettingsButton();
  void PlayButton();
  void MissionModeButton();
  void TochanSelectionButton();

  // ---- Game modes (menu_manager_modes.cpp) -------------------------------
  void FreeRoamMode();
  void SelectWeather(int index);

  // ---- Tochan options, screen 28 (menu_manager_tochan.cpp) --------------
  // Start-up: the six statistics texts and the opponent list ("RANDOM",
  // then every tractor's name).
  void SetupTochanOptions();
  // Entering screen 28: the four dropdowns show the run state's choices.
  void ShowTochanChoices();
  void OnEnemyTractorDropdown(int index);
  void OnDifficultyDropdown(int index);
  void OnTochanHookDropdown(int index);
  void OnTimeOfDayDropdown(int index);
  void TochanMode();

  // ---- Mission levels (menu_manager_levels.cpp) ---------------------------
  void LoadLevelsCard();
  void SelectLevel(int value);
  eng::Ref<eng::ui::Text> levelProgressText;  // completed levels and stars above the grid

  // ---- Coins (menu_manager_coins.cpp) ------------------------------------
  void UpdateCurrencyText();
  void UpdatePremiumCurrencyText();
  bool DeductCurrency(int value, int totalCredit);
  void AddCurrency(int value);
  void DeductPremiumCurrency(int value);
  void AddPremiumCurrency(int value);
  void ResetUserData();
  // Commits the writes of one purchase (or any change to several keys). When
  // the store could not save them, the transaction has put every value back,
  // the balance labels are read again and the message line says so; false
  // then, and the caller leaves the purchase unconfirmed.
  bool CommitOrReport(eng::PrefsTransaction& change, const texts::Label& failMessage);
  // Once per run, when the store cannot save (full disk, read-only folder),
  // the message line says so and why.
  void ShowSaveProblemOnce();

  // ---- Tractors (menu_manager_vehicles.cpp) ------------------------------
  void SpawnVehicles();
  void InitVehicle();
  void PreviousVehicleButton();
  void NextVehicleButton();
  void SelectVehicle();
  void BuyVehicle();
  // The tractor on display (null while none is spawned).
  VehicleProfile* CurrentVehicle() const;

  // ---- Card lists (menu_manager_lists.cpp) -------------------------------
  void CreateCardPools();
  void SetupBottomListScreen(const std::vector<CardItem>& items);
  void SetupBottomListScreen(const std::vector<VehicleModificationItem>& items);
  void SetupBottomListScreen(const std::vector<EngineModificationItem>& items);
  void SetupBottomListScreen(const std::vector<HornModificationItem>& items);
  void SetupBottomFilterListScreen(const std::vector<std::string>& items);
  void HideAllCustomizationCards();
  void HideAllCustomizationFilterCards();
  void OnItemClick(int index);
  void OnFilterClick(int index);
  void ListViewConfirm();
  void incItemQtty();
  void decItemQtty();
  // The tyre size and width sliders of the tyre list.
  void TireSize(float value);
  void TireWidth(float value);

  // The number of the Back column of the screen table; -1 for none.
  static int BackScreenOf(int index);

  // ---- Paint (menu_manager_paint.cpp) ------------------------------------
  void OnPaintUpdate();
  void OnPaintFactorUpdate();
  void PaintConfirm();

  // ---- Decals (menu_manager_decals.cpp) ----------------------------------
  void DecalMode(int value);
  void DecalTypeButtonImgSwitch(int index);
  void DecalTextOnChange(const std::string& value);
  void DecalConfirm();
  void CreateDecalTextures();
  eng::Routine GetWooferTex(std::string path);
  eng::Routine GetFrontBumperTex(std::string path);
  // The editor's line that tells the player where their pictures go.
  eng::Ref<eng::ui::Text> decalFolderText;
  int decalPicturesLoading = 0;  // picture loads still running

  // ---- Upgrades and tuning (menu_manager_upgrades.cpp) -------------------
  void OnUpgradeButtonClick(int index);
  void CamberTuninig(float value);
  void SuspensionTuninig(float value);
  void ConfirmTuninig();

  // ---- Outward links (menu_manager_links.cpp) ---------------------------
  void MoreGames();
  void GoToRateGame();
  void goToInstagram();
  void goToFacebook();
  void goToYoutube();
  void PrivacyPolicy();

  // ---- Card pictures (menu_manager_icons.cpp) ---------------------------
  // Gives every slot item, sound item and fixed menu entry without a
  // picture one: item templates are photographed, the rest drawn.
  void PrepareCardIcons();
  int cardIconsPhotographed = 0;  // templates photographed at the last start
  // Takes the pictures of the painted parts again when the tractor on
  // display has other paint than they show (menu_manager_card_paint.cpp).
  void RefreshPaintedCardIcons();
  std::string ShownPaintKey() const;
  std::string cardPicturesPaint;   // the paint the card pictures show
  int cardPicturePaintPasses = 0;  // times they were taken again for paint

 private:
  // Fills the bottom list (and the filter strip) of a list screen; false for
  // a number that is no list screen.
  bool FillListScreen(int index);
  // Price of item `index` on an item screen (times the silencer quantity on
  // screen 19); -1 when the screen has no such item.
  int ItemScreenPrice(int screen, int index) const;
  void PreviewItem(int screen, int index);
  // True on a bumper accessory, flag or chain list while the tractor has no
  // bumper with mounts: nothing there could be shown, so nothing is sold.
  bool HostPartMissing(int screen) const;
  void ShowListNotice(bool show);
  // Marks the fitted card among the shown ones, for the selected filter tab.
  void MarkFittedCards();
  // The purchase panel for item `index`: "FITTED" without a buy control for
  // what is on the tractor already, else its price.
  void ShowPurchaseFor(int index);
  bool ConfirmItem(int screen);
  void SetListViewCost(int amount);
  void ColorCostText(eng::ui::Text* text, int amount) const;
  void SetQuantityText();
  void SetupUpgradeRows();
  void ColorUpgradeRows();
  // Opens the decal editor for part `index` over the decal menu.
  void OpenDecalEditor(int index);
  // Takes `cost` and runs `store` as one change of the saved data: both
  // happen or, when the save fails, neither (CommitOrReport tells the
  // player). False when nothing was bought.
  bool PayAndStore(int cost, const std::function<void()>& store);
  void StopPreviewSound();
  bool EscapePressedThisFrame() const;
  void KeepDisplayedTractorAwake();
};

}  // namespace game
