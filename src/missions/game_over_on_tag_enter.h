#pragma once
// A failure zone: anything tagged `tagName` entering this trigger ends the
// mission (a river the route must not cross, a field the tractor must keep
// out of). The tag of the entering collider or of the root of its object
// counts, as the tractor's parts are children of its tagged root.

#include <string>

#include "platform/core/component.h"

namespace game {

class GameOverOnTagEnter final : public eng::Component {
 public:
  std::string tagName = "Water";
  std::string reason;  // shown under the title; empty for the default

  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
