#include "scenes/localized_ui.h"

#include "localization/localization_manager.h"
#include "localization/localized_text.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace game {

eng::ui::build::Node Localized(eng::ui::build::Node node, const std::string& key, const std::string& english) {
  auto* text = node.go->GetComponentInChildren<eng::ui::Text>(true);
  if (!text) return node;
  auto* localized = text->gameObject()->AddComponent<LocalizedText>();
  localized->key = key;
  localized->fallback = english;
  localized->text = text;
  // Right away, so a screen measured before its first frame has its real text.
  localized->Reload();
  return node;
}

}  // namespace game
