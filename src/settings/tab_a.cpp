#include "settings/tab_a.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace game {
namespace {

// Active below the selector: its own flag and every parent's up to (not
// including) the selector. Init may run before the selector's object is
// created (SetValue on a hidden screen), when nothing is "active in the
// hierarchy" yet, so the hierarchy flag cannot be used.
bool ActiveBelow(const eng::GameObject* go, const eng::GameObject* root) {
  for (const eng::Transform* t = go->transform(); t && t->gameObject() != root; t = t->parent())
    if (!t->gameObject()->activeSelf()) return false;
  return true;
}

eng::ui::Text* FirstLabelBelow(eng::GameObject* go) {
  for (eng::Transform* child : go->transform()->children())
    if (auto* t = child->gameObject()->GetComponentInChildren<eng::ui::Text>(true)) return t;
  return nullptr;
}

}  // namespace

void TAB_A::Init() {
  if (initialized_) return;  // a second Init would wire every click twice
  initialized_ = true;
  buttons.clear();
  buttonImages.clear();
  buttonsText.clear();
  for (eng::ui::Button* b : gameObject()->GetComponentsInChildren<eng::ui::Button>(true))
    if (b->enabled() && ActiveBelow(b->gameObject(), gameObject())) buttons.emplace_back(b);
  buttonImages.resize(buttons.size());
  if (hasTexts) buttonsText.resize(buttons.size());
  eng::Ref<TAB_A> self(this);
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttonImages[i] = buttons[i]->image();
    if (hasTexts) buttonsText[i] = FirstLabelBelow(buttons[i]->gameObject());
    Colour(static_cast<int>(i), false);
    int index = static_cast<int>(i);
    buttons[i]->onClick.AddListener([self, index] {
      if (self) self->OnTabSelected(index);
    });
  }
  if (value >= 0 && value < static_cast<int>(buttons.size())) Colour(value, true);
}

void TAB_A::Colour(int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return;
  if (auto& img = buttonImages[static_cast<size_t>(index)])
    img->color = selected ? selectedImgColor : unselectedImgColor;
  if (hasTexts && static_cast<size_t>(index) < buttonsText.size())
    if (auto& txt = buttonsText[static_cast<size_t>(index)])
      txt->color = selected ? selectedTextColor : unselectedTextColor;
}

void TAB_A::Select(int index) {
  if (index < 0 || index >= static_cast<int>(buttons.size())) {
    // Only stored settings written by this selector come here; anything else
    // is a broken save or a scene mistake, and must not move the highlight.
    eng::Log::Error("TAB_A '" + gameObject()->name() + "': index " + std::to_string(index) + " is outside its " +
                    std::to_string(buttons.size()) + " buttons; ignored");
    return;
  }
  Colour(value, false);
  value = index;
  Colour(value, true);
  onValueChanged.Invoke(value);
}

void TAB_A::OnTabSelected(int index) {
  if (index == value) return;
  Select(index);
}

void TAB_A::SetValue(int index) {
  if (index == value) return;
  if (!initialized_) Init();
  Select(index);
}

}  // namespace game
