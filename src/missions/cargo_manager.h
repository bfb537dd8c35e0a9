#pragma once
// On every cargo object: cargo that touches water, the ground or the road
// has fallen off, and the mission is lost. Water is usually a trigger the
// tractor can wade through, so entering a "Water" trigger counts too.

#include <string_view>

#include "platform/core/component.h"

namespace game {

class CargoManager final : public eng::Component {
 public:
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider* other) override;

  static bool IsFailSurface(std::string_view tag);

 private:
  void Fail(std::string_view tag);
};

}  // namespace game
