#include "missions/route_guide_line.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace game {

std::optional<float> RouteGuideLine::ProbeGround(eng::vec3 p) {
  // From well above, down; moving bodies (the tractor at the start, cargo)
  // are looked through, so the line lies on the road under them.
  eng::vec3 from = p + eng::vec3(0, 60, 0);
  for (int tries = 0; tries < 6; ++tries) {
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(from, eng::vec3(0, -1, 0), hit, 400.f)) return std::nullopt;
    if (!hit.rigidbody) return hit.point.y;
    from = hit.point - eng::vec3(0, 0.05f, 0);
  }
  return std::nullopt;
}

std::vector<eng::vec3> RouteGuideLine::Drape(const std::vector<eng::vec3>& points, float step,
                                             const GroundProbe& probe) {
  std::vector<eng::vec3> out;
  if (points.empty()) return out;
  step = std::max(step, 0.1f);
  auto add = [&](eng::vec3 p) {
    if (probe)
      if (auto y = probe(p)) p.y = *y;
    out.push_back(p);
  };
  add(points.front());
  for (size_t i = 1; i < points.size(); ++i) {
    eng::vec3 a = points[i - 1], b = points[i];
    float len = glm::length(eng::vec2(b.x - a.x, b.z - a.z));
    int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int k = 1; k <= n; ++k) add(glm::mix(a, b, static_cast<float>(k) / n));
  }
  return out;
}

std::shared_ptr<eng::Mesh> RouteGuideLine::RibbonMesh(const std::vector<eng::vec3>& s, float width, float lift,
                                                      float tileLength) {
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->name = "RouteGuide";
  if (s.size() < 2) return mesh;
  float along = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // The direction here: the neighbours' chord, flattened, so the ribbon
    // stays level across the road and turns smoothly at the route points.
    eng::vec3 d = s[std::min(i + 1, s.size() - 1)] - s[i == 0 ? 0 : i - 1];
    d.y = 0;
    if (glm::length(d) < 1e-4f) d = eng::vec3(0, 0, 1);
    d = glm::normalize(d);
    eng::vec3 right(d.z, 0, -d.x);
    if (i > 0) along += glm::length(s[i] - s[i - 1]);
    eng::vec3 c = s[i] + eng::vec3(0, lift, 0);
    float u = along / std::max(tileLength, 0.1f);
    mesh->vertices.push_back(c - right * (width * 0.5f));
    mesh->vertices.push_back(c + right * (width * 0.5f));
    mesh->uv.push_back({u, 0});
    mesh->uv.push_back({u, 1});
    mesh->normals.push_back({0, 1, 0});
    mesh->normals.push_back({0, 1, 0});
    // The line fades in over its first metres, so it starts under the
    // tractor without a hard edge.
    float a = std::min(1.f, 0.25f + along / 8.f);
    mesh->colors.push_back({1, 1, 1, a});
    mesh->colors.push_back({1, 1, 1, a});
    if (i > 0) {
      uint32_t b = static_cast<uint32_t>(i * 2);
      mesh->indices.insert(mesh->indices.end(), {b - 2, b, b - 1, b - 1, b, b + 1});
    }
  }
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  return mesh;
}

void RouteGuideLine::SetRoute(const std::vector<eng::vec3>& points) {
  samples_ = Drape(points, step, ProbeGround);
  auto* renderer = gameObject()->GetComponent<eng::MeshRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<eng::MeshRenderer>();
  renderer->SetMesh(RibbonMesh(samples_, width, lift, tileLength));
  if (material) renderer->SetSharedMaterial(material);
  renderer->castShadows = false;
}

}  // namespace game
