#pragma once
// Shows a fixed Hindi string on the label of its object, passed through the
// Devanagari corrector each time the object is enabled.

#include <string>

#include "platform/core/component.h"

namespace game {

class TextWrapper final : public eng::Component {
 public:
  std::string text;
  void OnEnable() override;
};

}  // namespace game
