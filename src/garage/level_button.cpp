/*
 * Finds the named children of one level card, then fills them with a level's data. Init has to run
 * before SetData, which skips a part whose reference is still null. SetData adds a click listener
 * and star copies without removing earlier ones, so it is meant for one call per card.
 */
#include "garage/level_button.h"

#include "platform/core/log.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace game {
namespace {

eng::ui::Text* TextOf(eng::Transform* t) {
  return t ? t->gameObject()->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
}

}  // namespace

void LevelButton::Init() {
  eng::Transform* t = transform();
  button = gameObject()->GetComponent<eng::ui::Button>();
  if (eng::Transform* lock = t->Find("Lock")) lockGo = lock->gameObject();
  levelCount = TextOf(t->Find("Level"));
  rewardText = TextOf(t->Find("Reward"));
  starsParent = t->Find("Stars");
  // A missing part is logged, not fatal: the card still works with the parts it has.
  if (!button || !lockGo || !levelCount || !rewardText || !starsParent)
    eng::Log::Error("LevelButton '" + gameObject()->name() + "': a part is missing (Lock, Level, Reward, Stars)");
}

void LevelButton::SetData(const std::string& levelTitle, const std::string& reward, int starsEarned, bool isUnlocked,
                          std::function<void()> clickAction) {
  if (button) {
    button->interactable = isUnlocked;
    if (clickAction) button->onClick.AddListener(std::move(clickAction));
  }
  if (lockGo) lockGo->SetActive(!isUnlocked);
  if (levelCount) levelCount->text = levelTitle;
  if (rewardText) rewardText->text = reward;
  if (starsParent && star)
    for (int i = 0; i < starsEarned; ++i) eng::Instantiate(*star, starsParent.get());
}

}  // namespace game
