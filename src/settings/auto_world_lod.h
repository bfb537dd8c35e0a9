#pragma once
// Optional detail (grass clumps, small props) shown only at high graphics
// quality: at medium and low its object is hidden when the scene starts;
// at very high it stays as the scene built it.

#include "platform/core/component.h"

namespace game {

class AutoWorldLod final : public eng::Component {
 public:
  void Start() override;
};

}  // namespace game
