#pragma once
// The ears of the scene, placed on the active camera. When several are
// enabled the most recently enabled one hears; with none, the listener stays
// where the last one was (the world origin at first), so 2D sounds such as
// menu clicks and music are still heard.

#include "platform/core/component.h"

namespace eng {

class AudioListener final : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace eng
