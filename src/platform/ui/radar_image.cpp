/*
 * Builds the disc as one centre vertex plus a rim walked by angle from the +X side, and extends
 * the base class's state key with the segment count and texture pointer.
 */
#include "platform/ui/radar_image.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

void RadarImage::OnPopulateMesh(UiMesh& mesh, const Rect& r, float) {
  const vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  const vec2 radius(r.width * 0.5f, r.height * 0.5f);
  const int n = std::clamp(segments, 8, 256);
  uint16_t mid = mesh.AddVertex(centre, {0.5f, 0.5f}, color);
  uint16_t first = 0, prev = 0;
  // The loop includes n, and i % n gives the last rim vertex exactly angle 0 again, which closes
  // the fan: 64 segments make 66 vertices and 64 triangles.
  for (int i = 0; i <= n; ++i) {
    float a = 6.2831853f * static_cast<float>(i % n) / static_cast<float>(n);
    vec2 dir(std::cos(a), std::sin(a));
    uint16_t v = mesh.AddVertex(centre + dir * radius, vec2(0.5f) + dir * 0.5f, color);
    if (i == 0)
      first = v;
    else
      mesh.AddTriangle(mid, prev, v);
    prev = v;
  }
  (void)first;
}

void RadarImage::AppendState(std::string& key) const {
  Graphic::AppendState(key);
  Put(key, segments);
  Put(key, texture.get());
}

}  // namespace eng::ui
