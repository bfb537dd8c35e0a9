#pragma once
// A finish line of the Tochan arena: a tractor entering it wins the round for
// its own side. Every collider of a tractor enters on its own, so the round
// result ignores entries once the round is over.

#include "platform/core/component.h"

namespace game {

class TochanTrigger final : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
