#pragma once
// The menu's start-up objects, made before the garage in this order: the
// ads controller (kept for the whole run; a second one made by a return to
// the menu removes itself), the consent check and the first-start setup
// screens over the garage.

namespace game {

class AdsManager;
class FirstPlaySetup;
class GdprManager;

AdsManager* BuildAdsManager();
GdprManager* BuildGdprManager();
FirstPlaySetup* BuildFirstPlaySetup();

}  // namespace game
