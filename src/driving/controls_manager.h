#pragma once
// A marker component the driving scenes carry on their controls root; it
// has no behaviour of its own.

#include "platform/core/component.h"

namespace game {

class ControlsManager final : public eng::Component {};

}  // namespace game
