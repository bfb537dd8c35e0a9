#pragma once
// Screens build their labels in English; Localized() hands a label (or the
// caption of a button) to the language table under its key, so it shows in
// the player's language now and after every language change.

#include <string>

#include "garage/garage_texts.h"
#include "platform/ui/ui_builder.h"

namespace game {

eng::ui::build::Node Localized(eng::ui::build::Node node, const std::string& key, const std::string& english);
inline eng::ui::build::Node Localized(eng::ui::build::Node node, const texts::Label& label) {
  return Localized(node, label.key, label.english);
}

}  // namespace game
