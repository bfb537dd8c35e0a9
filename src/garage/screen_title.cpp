/*
 * Each frame the garage's screen number and the decal editor's state are folded into one key, and
 * the heading and list are touched only when that key changes.
 */
#include "garage/screen_title.h"

#include "garage/garage_texts.h"
#include "garage/menu_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace game {

void GarageScreenTitle::LateUpdate() {
  if (!menu) return;
  const int screen = menu->currentScreenIndex;
  // The decal editor opens over screen 17 without changing the number.
  const bool editorOpen = menu->decalScreen && menu->decalScreen->activeSelf();
  // Opening the editor turns 17 into -17, so it counts as a change of screen, and so does closing
  // it.
  const int key = editorOpen ? -17 : screen;
  if (key == shown_) return;
  shown_ = key;
  if (cards) {
    cards->StopMovement();
    cards->SetNormalizedPosition({0.f, 0.f});
  }
  const texts::Label* title = editorOpen ? nullptr : texts::ListScreenTitle(screen);
  if (label && title) label->text = texts::Text(*title);
  if (plate && plate->activeSelf() != (title != nullptr)) plate->SetActive(title != nullptr);
}

}  // namespace game
