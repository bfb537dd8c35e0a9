/*
 * Holds constant texts for the garage's workshop screens as keyed labels and a few plain strings.
 * A Label becomes player text through Text(), while the plain strings have no key to look up.
 * Several arrays run parallel to another array or to a menu in garage_texts.h, so an entry added,
 * removed or moved in one needs the same change in its partner.
 */
#pragma once
// The texts of the paint, decal, upgrade, tuning and shop screens (the
// garage's other texts are in garage_texts.h, with the same Label form).

#include "garage/garage_texts.h"

namespace game::texts {

// ---- Fixed strings ----------------------------------------------------------------
inline constexpr const char* kMaxed = "MAXED";
// Level 3 reads "LVL-3"; the dash belongs to the prefix, so the number follows directly.
inline constexpr const char* kLevelPrefix = "LVL-";  // followed by the level in decimal

// ---- Paint ------------------------------------------------------------------------------
inline constexpr Label kPaintTitles[] = {
    {"GARAGE_PAINT_TITLE_TYRES", "PAINT TYRES"},   {"GARAGE_PAINT_TITLE_RIMS", "PAINT RIMS"},
    {"GARAGE_PAINT_TITLE_BUMPER", "PAINT BUMPER"}, {"GARAGE_PAINT_TITLE_ROOF", "PAINT ROOF"},
    {"GARAGE_PAINT_TITLE_WOOFER", "PAINT WOOFER"}, {"GARAGE_PAINT_TITLE_SILENCER", "PAINT SILENCERS"},
};
inline constexpr Label kMetallic{"GARAGE_PAINT_METALLIC", "METALLIC"};
inline constexpr Label kSmoothness{"GARAGE_PAINT_SMOOTHNESS", "GLOSS"};
inline constexpr Label kPresets{"GARAGE_PAINT_PRESETS", "PRESETS"};
inline constexpr Label kApplyPaint{"GARAGE_PAINT_APPLY", "PAINT"};

// ---- Decals ---------------------------------------------------------------------------
inline constexpr Label kDecalModes[] = {
    {"GARAGE_DECAL_NONE", "NONE"},
    {"GARAGE_DECAL_PICTURE", "PICTURE"},
    {"GARAGE_DECAL_TEXT", "TEXT"},
};
inline constexpr Label kDecalTextHint{"GARAGE_DECAL_TEXT_HINT", "TYPE YOUR TEXT"};
inline constexpr Label kDecalApply{"GARAGE_DECAL_APPLY", "APPLY"};
// Same order as kDecalMenu: 0 is the music system, 1 the front bumper.
inline constexpr Label kDecalTitles[] = {
    {"GARAGE_DECAL_TITLE_WOOFER", "MUSIC SYSTEM DECAL"},
    {"GARAGE_DECAL_TITLE_BUMPER", "FRONT BUMPER DECAL"},
};
// Before the folder line when the part on the tractor has no decal plate (item 0).
inline constexpr Label kDecalNeedsBumper{"GARAGE_DECAL_NEEDS_BUMPER",
                                         "Fit a front bumper to show a decal (the plain one has none).\n"};
// Ends with a line break, like the bumper text, so the folder line put after it starts on its own
// line.
inline constexpr Label kDecalNeedsWoofer{"GARAGE_DECAL_NEEDS_WOOFER",
                                         "Fit a music system to show a decal (there is none on the roof yet).\n"};
// Followed by the folder's path on this machine.
inline constexpr Label kDecalFolder{"GARAGE_DECAL_FOLDER", "Pictures (wooferTex.png, frontBumperTex.png) go in: "};

// ---- Upgrades and tuning ----------------------------------------------------------------
inline constexpr Label kUpgradeRows[] = {
    {"GARAGE_UPGRADE_SPEED", "TOP SPEED"},
    {"GARAGE_UPGRADE_HANDLING", "HANDLING"},
    {"GARAGE_UPGRADE_BRAKING", "BRAKING"},
};
// Entry i explains entry i of kUpgradeRows: index 2 pairs "stronger brakes" with BRAKING.
inline constexpr Label kUpgradeRowHints[] = {
    {"GARAGE_UPGRADE_SPEED_HINT", "+10 km/h top speed per level"},
    {"GARAGE_UPGRADE_HANDLING_HINT", "quicker steering, more grip"},
    {"GARAGE_UPGRADE_BRAKING_HINT", "stronger brakes"},
};
inline constexpr Label kCamber{"GARAGE_TUNING_CAMBER", "CAMBER"};
inline constexpr Label kSuspension{"GARAGE_TUNING_SUSPENSION", "RIDE HEIGHT"};
inline constexpr Label kApplyTuning{"GARAGE_TUNING_APPLY", "APPLY"};

// ---- Shop -------------------------------------------------------------------------------------
inline constexpr Label kShopCoins{"GARAGE_SHOP_COINS", "COINS"};
// The adjacent literals join into one string, so the space that ends the first piece is what keeps
// "buy" and "tractors" apart.
inline constexpr Label kShopCoinsBody{"GARAGE_SHOP_COINS_BODY",
                                      "Earn coins by finishing missions and winning Tochan matches. They buy "
                                      "tractors, parts, paint, decals, upgrades and tuning."};
// The key says STARS although the player reads DIAMONDS, as in kPremiumBalance. Translations are
// found by the key, so rewording the English text must leave it as it is.
inline constexpr Label kShopStars{"GARAGE_SHOP_STARS", "DIAMONDS"};
inline constexpr Label kShopStarsBody{"GARAGE_SHOP_STARS_BODY",
                                      "Diamonds are the garage's rare currency. Nothing in this game is sold for "
                                      "real money."};

}  // namespace game::texts
