#pragma once
// Tells the radar overlay which object is the player: the overlay centres
// its markers on this object.

#include "platform/core/component.h"

namespace game {

class MapPlayer final : public eng::Component {
 public:
  void Start() override;
};

}  // namespace game
