#pragma once
// The destination's trigger: the player's tractor entering it completes the
// mission, once. Any part of the tractor counts, since the touching collider
// is usually a child of the tractor object that carries the "Player" tag.

#include "platform/core/component.h"

namespace game {

class CompletionMarker final : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
