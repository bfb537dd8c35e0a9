/*
 * Finds the row's texts and button by child name and shows a level and price, or the maxed state,
 * on them. Awake, Setup and SetTextColor each begin with FindParts, so a row can be filled before
 * Awake has run. FindParts fills only references that are still empty, which keeps those set by
 * hand and makes repeated calls harmless.
 */
#include "garage/vehicle_upgrade_item.h"

#include <string>

#include "garage/garage_texts.h"
#include "garage/garage_workshop_texts.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace game {
namespace {

// A missing child gives null, so the reference stays empty and is looked for again at the next
// FindParts.
template <class T>
T* InChild(eng::Transform* root, const char* name) {
  eng::Transform* child = root->Find(name);
  return child ? child->gameObject()->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

void VehicleUpgradeItem::Awake() { FindParts(); }

void VehicleUpgradeItem::FindParts() {
  eng::Transform* t = transform();
  if (!titleText) titleText = InChild<eng::ui::Text>(t, "TitleText");
  if (!lvlText) lvlText = InChild<eng::ui::Text>(t, "LvlText");
  if (eng::Transform* b = t->Find("Button")) {
    // The button is looked up before its image, because the image can fall back on the button's
    // target graphic.
    if (!upgradeBtn) upgradeBtn = b->gameObject()->GetComponent<eng::ui::Button>();
    if (!upgradeBtnImg) upgradeBtnImg = b->gameObject()->GetComponent<eng::ui::Image>();
    // A themed button draws its face on a child: the button's own graphic.
    if (!upgradeBtnImg && upgradeBtn) upgradeBtnImg = dynamic_cast<eng::ui::Image*>(upgradeBtn->targetGraphic.get());
    if (!upgradeBtnText) upgradeBtnText = b->gameObject()->GetComponentInChildren<eng::ui::Text>(true);
  }
}

void VehicleUpgradeItem::Setup(int currentLvl, int cost, bool isMaxed) {
  FindParts();
  if (upgradeBtn) {
    upgradeBtn->interactable = !isMaxed;
    // Hidden as a whole (with its shadow) at the last level.
    if (upgradeBtn->gameObject()->activeSelf() == isMaxed) upgradeBtn->gameObject()->SetActive(!isMaxed);
  }
  if (upgradeBtnImg) upgradeBtnImg->SetEnabled(!isMaxed);
  if (upgradeBtnText) {
    upgradeBtnText->SetEnabled(!isMaxed);
    // The price is written at the last level too, where the disabled text keeps it out of sight.
    upgradeBtnText->text = texts::CostText(cost);
  }
  if (lvlText) lvlText->text = isMaxed ? texts::kMaxed : std::string(texts::kLevelPrefix) + std::to_string(currentLvl);
}

void VehicleUpgradeItem::SetTextColor(eng::vec4 btnTextColor) {
  FindParts();
  if (upgradeBtnText) upgradeBtnText->color = btnTextColor;
}

}  // namespace game
