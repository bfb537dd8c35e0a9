#include "garage/touch_area.h"

namespace game {

void TouchArea::OnPopulateMesh(eng::ui::UiMesh& mesh, const eng::Rect& /*rect*/, float /*pixelsPerUnit*/) {
  mesh.Clear();
}

}  // namespace game
