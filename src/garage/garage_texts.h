#pragma once
// Every text the garage shows, in one place. The game's own fixed strings
// come first; the labels after them each carry a key so the localisation
// tables can translate them later (a LocalizedText with that key on the
// label), with the English text as what shows until then.

#include <iterator>
#include <string>

namespace game::texts {

// ---- Labels -------------------------------------------------------------------------
struct Label {
  const char* key;
  const char* english;
};

// ---- Messages and formats ----------------------------------------------------------
inline constexpr Label kNotEnoughCredit{"GARAGE_NOT_ENOUGH_CREDIT", "YOU DONT HAVE ENOUGH CREDIT"};
inline constexpr const char* kCost = "COST: ";  // followed by the price in decimal
// A purchase or reset that could not be written to the disk: nothing of it
// happened.
inline constexpr Label kCouldNotSavePurchase{"GARAGE_COULD_NOT_SAVE_PURCHASE", "COULD NOT SAVE - NOTHING WAS CHARGED"};
inline constexpr Label kCouldNotSaveReset{"GARAGE_COULD_NOT_SAVE_RESET", "COULD NOT SAVE - NOTHING WAS RESET"};
// Followed by the reason in capitals ("THE DISK IS FULL").
inline constexpr const char* kCannotSaveProgress = "PROGRESS CANNOT BE SAVED: ";

// The text of `label` in the player's language (English without a table).
std::string Text(const Label& label);
// "COST: " and the price, in the player's language (the number placed where
// the language wants it).
std::string CostText(int amount);

// Garage home.
inline constexpr Label kCustomize{"GARAGE_CUSTOMIZE", "CUSTOMIZE"};
inline constexpr Label kUpgrade{"GARAGE_UPGRADE", "UPGRADE"};
inline constexpr Label kShop{"GARAGE_SHOP", "SHOP"};
inline constexpr Label kSettings{"GARAGE_SETTINGS", "SETTINGS"};
inline constexpr Label kPlay{"GARAGE_PLAY", "PLAY"};
inline constexpr Label kBuy{"GARAGE_BUY", "BUY"};
inline constexpr Label kFitted{"GARAGE_FITTED", "FITTED"};
inline constexpr Label kFitBumperFirst{"GARAGE_FIT_BUMPER_FIRST", "FIT A BUMPER FIRST"};
inline constexpr Label kPremiumBalance{"GARAGE_PREMIUM_BALANCE", "DIAMONDS"};
inline constexpr Label kBuyTractor{"GARAGE_BUY_TRACTOR", "BUY TRACTOR"};
inline constexpr Label kLocked{"GARAGE_LOCKED", "LOCKED"};
inline constexpr Label kOwned{"GARAGE_OWNED", "OWNED"};
inline constexpr Label kSpeed{"GARAGE_STAT_SPEED", "SPEED"};
inline constexpr Label kHandling{"GARAGE_STAT_HANDLING", "HANDLING"};
inline constexpr Label kBraking{"GARAGE_STAT_BRAKING", "BRAKING"};
inline constexpr Label kBack{"GARAGE_BACK", "BACK"};
inline constexpr Label kHint{"GARAGE_HINT_ORBIT", "DRAG TO TURN  -  SCROLL OR PINCH TO ZOOM"};

// Exit confirmation.
inline constexpr Label kExitTitle{"GARAGE_EXIT_TITLE", "QUIT THE GAME?"};
inline constexpr Label kExitBody{"GARAGE_EXIT_BODY", "The game will close. Your tractors and coins are saved."};
inline constexpr Label kExitYes{"GARAGE_EXIT_YES", "EXIT"};
inline constexpr Label kExitNo{"GARAGE_EXIT_NO", "STAY"};

// The bottom list.
inline constexpr Label kQuantity{"GARAGE_SILENCER_QTY", "SILENCERS"};
inline constexpr Label kTireSize{"GARAGE_TIRE_SIZE", "SIZE"};
inline constexpr Label kTireWidth{"GARAGE_TIRE_WIDTH", "WIDTH"};

// Screen titles.
inline constexpr Label kTitleCustomize{"GARAGE_TITLE_CUSTOMIZE", "CUSTOMIZE"};
inline constexpr Label kTitlePaint{"GARAGE_TITLE_PAINT", "PAINT SHOP"};
inline constexpr Label kTitleUpgrade{"GARAGE_TITLE_UPGRADE", "UPGRADES"};
inline constexpr Label kTitleTuning{"GARAGE_TITLE_TUNING", "TUNING"};
inline constexpr Label kTitleShop{"GARAGE_TITLE_SHOP", "SHOP"};
inline constexpr Label kTitleSettings{"GARAGE_TITLE_SETTINGS", "SETTINGS"};
inline constexpr Label kTitlePlayMode{"GARAGE_TITLE_PLAY_MODE", "CHOOSE A MODE"};
inline constexpr Label kTitleMissions{"GARAGE_TITLE_MISSIONS", "MISSIONS"};
inline constexpr Label kTitleTochan{"GARAGE_TITLE_TOCHAN", "TOCHAN"};
inline constexpr Label kTitleWeather{"GARAGE_TITLE_WEATHER", "WEATHER"};
inline constexpr Label kTitleDecal{"GARAGE_TITLE_DECAL", "DECAL EDITOR"};
inline constexpr Label kMissionMode{"GARAGE_MODE_MISSION", "MISSIONS"};
inline constexpr Label kFreeRoamMode{"GARAGE_MODE_FREE_ROAM", "FREE ROAM"};
inline constexpr Label kTochanMode{"GARAGE_MODE_TOCHAN", "TOCHAN"};

// The customise menu, entry by entry (the entry order is the screen order
// the menu's cards open).
inline constexpr Label kCustomizeMenu[] = {
    {"GARAGE_MENU_PAINT", "PAINT"},
    {"GARAGE_MENU_BUMPER", "BUMPER"},
    {"GARAGE_MENU_ROOF", "ROOF"},
    {"GARAGE_MENU_MUSIC", "MUSIC SYSTEM"},
    {"GARAGE_MENU_TYRES", "TYRES"},
    {"GARAGE_MENU_RIMS", "RIMS"},
    {"GARAGE_MENU_TUNING", "TUNING"},
    {"GARAGE_MENU_SPINNERS", "WHEEL SPINNERS"},
    {"GARAGE_MENU_LEDS", "WHEEL LEDS"},
    {"GARAGE_MENU_DECALS", "DECALS"},
    {"GARAGE_MENU_STEERING", "STEERING"},
    {"GARAGE_MENU_SILENCER", "SILENCERS"},
    {"GARAGE_MENU_SILENCER_ACC", "SILENCER TOPS"},
    {"GARAGE_MENU_BUMPER_ACC", "BUMPER PARTS"},
    {"GARAGE_MENU_FLAGS", "FLAGS"},
    {"GARAGE_MENU_CHAINS", "CHAINS"},
    {"GARAGE_MENU_MUDGUARD", "MUDGUARD RODS"},
    {"GARAGE_MENU_FRONT_LIGHTS", "FRONT LIGHTS"},
    {"GARAGE_MENU_REAR_LIGHTS", "REAR LIGHTS"},
    {"GARAGE_MENU_ENGINE", "ENGINE SOUND"},
    {"GARAGE_MENU_HORN", "HORN"},
};

// The paint menu: tyres, rims, bumper, roof, woofer, silencers.
inline constexpr Label kPaintMenu[] = {
    {"GARAGE_PAINT_TYRES", "TYRES"}, {"GARAGE_PAINT_RIMS", "RIMS"},     {"GARAGE_PAINT_BUMPER", "BUMPER"},
    {"GARAGE_PAINT_ROOF", "ROOF"},   {"GARAGE_PAINT_WOOFER", "WOOFER"}, {"GARAGE_PAINT_SILENCER", "SILENCERS"},
};

// The decal menu: the music-system woofer, then the front bumper.
inline constexpr Label kDecalMenu[] = {
    {"GARAGE_DECAL_WOOFER", "MUSIC SYSTEM"},
    {"GARAGE_DECAL_BUMPER", "FRONT BUMPER"},
};

// The title over the bottom list, by screen number; null for screens that
// carry their own title or none (the home screen shows the tractor's name).
inline const Label* ListScreenTitle(int screen) {
  static constexpr Label kTitles[] = {
      {"GARAGE_LIST_CUSTOMIZE", "CUSTOMIZE"},         // 1
      {"GARAGE_LIST_PAINT", "PAINT SHOP"},            // 2
      {"GARAGE_LIST_BUMPERS", "BUMPERS"},             // 3
      {"GARAGE_LIST_ROOFS", "ROOFS"},                 // 4
      {"GARAGE_LIST_WOOFERS", "MUSIC SYSTEMS"},       // 14
      {"GARAGE_LIST_TYRES", "TYRES"},                 // 16
      {"GARAGE_LIST_DECALS", "DECALS"},               // 17
      {"GARAGE_LIST_STEERING", "STEERING WHEELS"},    // 18
      {"GARAGE_LIST_SILENCERS", "SILENCERS"},         // 19
      {"GARAGE_LIST_RIMS", "RIMS"},                   // 21
      {"GARAGE_LIST_SPINNERS", "WHEEL SPINNERS"},     // 23
      {"GARAGE_LIST_LEDS", "WHEEL LEDS"},             // 24
      {"GARAGE_LIST_SILENCER_ACC", "SILENCER TOPS"},  // 25
      {"GARAGE_LIST_BUMPER_ACC", "BUMPER PARTS"},     // 26
      {"GARAGE_LIST_FLAGS", "FLAGS"},                 // 27
      {"GARAGE_LIST_CHAINS", "BUMPER CHAINS"},        // 29
      {"GARAGE_LIST_MUDGUARD", "MUDGUARD RODS"},      // 30
      {"GARAGE_LIST_FRONT_LIGHTS", "FRONT LIGHTS"},   // 31
      {"GARAGE_LIST_REAR_LIGHTS", "REAR LIGHTS"},     // 32
      {"GARAGE_LIST_ENGINES", "ENGINE SOUNDS"},       // 40
      {"GARAGE_LIST_HORNS", "HORNS"},                 // 41
  };
  static constexpr int kScreens[] = {1, 2, 3, 4, 14, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27, 29, 30, 31, 32, 40, 41};
  for (size_t i = 0; i < std::size(kScreens); ++i)
    if (kScreens[i] == screen) return &kTitles[i];
  return nullptr;
}

}  // namespace game::texts
