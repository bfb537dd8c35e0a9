/*
 * Compares the menu's selection with the index last shown and repaints the card backgrounds when
 * they differ.
 */
#include "garage/card_highlight.h"

#include "garage/customization_card.h"
#include "garage/menu_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace game {

void CardHighlight::LateUpdate() {
  if (!menu) return;
  const bool previewing = menu->listViewPurchaseRoot && menu->listViewPurchaseRoot->activeInHierarchy();
  const int want = previewing ? menu->selectedListViewItem : -1;
  // shown_ starts at -2, which differs from the -1 of a closed panel, so the first pass still
  // paints the cards in their normal colour.
  if (want == shown_) return;
  shown_ = want;
  for (size_t i = 0; i < menu->cardPool.size(); ++i) {
    CustomizationCard* card = menu->cardPool[i].get();
    if (!card) continue;
    if (auto* bg = card->gameObject()->GetComponent<eng::ui::Image>())
      bg->color = static_cast<int>(i) == want ? selectedColor : normalColor;
  }
}

}  // namespace game
