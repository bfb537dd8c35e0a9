#include "platform/render/mesh_factory.h"

#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

using Builder = MeshBuilder;

}  // namespace

namespace Meshes {

std::shared_ptr<Mesh> Box(vec3 size) {
  Builder b;
  vec3 h = size * 0.5f;
  // Each face: normal, and two in-plane axes (u right, v up as seen from outside).
  const vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                            {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const auto& f : faces) {
    vec3 n = f[0], u = f[1], v = f[2];
    uint32_t first = 0;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        vec3 p = (n + u * float(i * 2 - 1) + v * float(j * 2 - 1)) * h;
        uint32_t idx = b.Vertex(p, n, vec2(i, j));
        if (i == 0 && j == 0) first = idx;
      }
    b.Grid(first, 1, 1);
  }
  return b.Done("Box");
}

std::shared_ptr<Mesh> RoundedBox(vec3 size, float radius, int seg) {
  vec3 h = size * 0.5f;
  float r = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}) * 0.999f);
  if (r <= 1e-4f) return Box(size);
  seg = std::max(1, seg);
  vec3 inner = h - r;
  // Grid coordinates along one axis: an arc's worth of steps at each end and the flat middle.
  auto axisSteps = [&](float in) {
    std::vector<float> s;
    for (int i = 0; i <= seg; ++i) s.push_back(-in - r * std::cos(0.5f * kPi * i / seg));
    for (int i = 0; i <= seg; ++i) s.push_back(in + r * std::sin(0.5f * kPi * i / seg));
    return s;
  };
  std::vector<float> ax[3] = {axisSteps(inner.x), axisSteps(inner.y), axisSteps(inner.z)};
  Builder b;
  const int faceAxes[6][3] = {{0, 2, 1}, {0, 2, 1}, {1, 0, 2}, {1, 0, 2}, {2, 0, 1}, {2, 0, 1}};
  for (int f = 0; f < 6; ++f) {
    int na = faceAxes[f][0], ua = faceAxes[f][1], va = faceAxes[f][2];
    float sign = (f % 2 == 0) ? 1.f : -1.f;
    const auto& us = ax[ua];
    const auto& vs = ax[va];
    uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (size_t j = 0; j < vs.size(); ++j)
      for (size_t i = 0; i < us.size(); ++i) {
        vec3 p(0);
        p[na] = sign * h[na];
        p[ua] = us[i];
        p[va] = vs[j];
        vec3 c = glm::clamp(p, -inner, inner);
        vec3 n = p - c;
        n = glm::length(n) > 1e-6f ? glm::normalize(n) : vec3(0);
        if (n == vec3(0)) n[na] = sign;
        vec2 uv((us[i] + h[ua]) / size[ua], (vs[j] + h[va]) / size[va]);
        b.Vertex(c + n * r, n, uv);
      }
    b.Grid(first, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1);
  }
  return b.Done("RoundedBox");
}

namespace {
// A ring of (segments+1) vertices at height y (the last repeats the first for the UV seam).
uint32_t Ring(Builder& b, float radius, float y, int segments, float v, vec3 (*normalOf)(float, float), float slope) {
  uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * i / segments;
    vec3 dir(std::cos(a), 0, std::sin(a));
    b.Vertex(dir * radius + vec3(0, y, 0), normalOf(a, slope), vec2(float(i) / segments, v));
  }
  return first;
}
vec3 SideNormal(float a, float slope) { return glm::normalize(vec3(std::cos(a), slope, std::sin(a))); }
vec3 Inward(float a, float) { return vec3(-std::cos(a), 0, -std::sin(a)); }

void Disc(Builder& b, float outer, float inner, float y, int segments, float ny) {
  uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * i / segments;
    vec2 d(std::cos(a), std::sin(a));
    b.Vertex(vec3(d.x * outer, y, d.y * outer), vec3(0, ny, 0), d * 0.5f + 0.5f);
    vec2 di = d * (inner / std::max(outer, 1e-6f));
    b.Vertex(vec3(d.x * inner, y, d.y * inner), vec3(0, ny, 0), di * 0.5f + 0.5f);
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t o0 = first + i * 2, i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
    b.Tri(o0, o1, i1);
    if (inner > 0) b.Tri(o0, i1, i0);
  }
}
}  // namespace

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, bool capped) {
  segments = std::max(3, segments);
  Builder b;
  float hy = height * 0.5f;
  uint32_t bottom = Ring(b, radius, -hy, segments, 0, SideNormal, 0);
  Ring(b, radius, hy, segments, 1, SideNormal, 0);
  b.Grid(bottom, segments, 1);
  if (capped) {
    Disc(b, radius, 0, hy, segments, 1);
    Disc(b, radius, 0, -hy, segments, -1);
  }
  return b.Done("Cylinder");
}

std::shared_ptr<Mesh> Tube(float outerRadius, float innerRadius, float height, int segments) {
  segments = std::max(3, segments);
  innerRadius = std::clamp(innerRadius, 0.f, outerRadius * 0.999f);
  Builder b;
  float hy = height * 0.5f;
  uint32_t o = Ring(b, outerRadius, -hy, segments, 0, SideNormal, 0);
  Ring(b, outerRadius, hy, segments, 1, SideNormal, 0);
  b.Grid(o, segments, 1);
  uint32_t in = Ring(b, innerRadius, -hy, segments, 0, Inward, 0);
  Ring(b, innerRadius, hy, segments, 1, Inward, 0);
  b.Grid(in, segments, 1);
  Disc(b, outerRadius, innerRadius, hy, segments, 1);
  Disc(b, outerRadius, innerRadius, -hy, segments, -1);
  return b.Done("Tube");
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments, bool capped) {
  segments = std::max(3, segments);
  Builder b;
  float hy = height * 0.5f;
  float slope = radius / std::max(height, 1e-6f);
  uint32_t base = Ring(b, radius, -hy, segments, 0, SideNormal, slope);
  // One apex vertex per segment so each side keeps its own normal.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * (i + 0.5f) / segments;
    b.Vertex(vec3(0, hy, 0), SideNormal(a, slope), vec2((i + 0.5f) / segments, 1));
  }
  for (int i = 0; i < segments; ++i) b.Tri(base + i, base + i + 1, base + segments + 1 + i);
  if (capped) Disc(b, radius, 0, -hy, segments, -1);
  return b.Done("Cone");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  Builder b;
  for (int j = 0; j <= rings; ++j) {
    float phi = kPi * j / rings;  // 0 at the south pole
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * i / segments;
      vec3 n(std::sin(phi) * std::cos(a), -std::cos(phi), std::sin(phi) * std::sin(a));
      b.Vertex(n * radius, n, vec2(float(i) / segments, float(j) / rings));
    }
  }
  b.Grid(0, segments, rings);
  // Drop the degenerate triangles at the poles.
  auto& idx = b.mesh->indices;
  std::vector<uint32_t> kept;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const auto& v = b.mesh->vertices;
    if (glm::length(glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]])) > 1e-10f)
      kept.insert(kept.end(), {idx[t], idx[t + 1], idx[t + 2]});
  }
  idx = std::move(kept);
  return b.Done("Sphere");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  float half = std::max(0.f, height * 0.5f - radius);
  Builder b;
  int rows = 0;
  // South hemisphere, then north, each ring offset along Y by the straight half.
  for (int hemi = 0; hemi < 2; ++hemi)
    for (int j = 0; j <= rings; ++j) {
      float phi = 0.5f * kPi * j / rings + (hemi ? 0.5f * kPi : 0.f);
      float y = -std::cos(phi);
      float s = std::sin(phi);
      float off = hemi ? half : -half;
      for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        vec3 n(s * std::cos(a), y, s * std::sin(a));
        float total = 2 * (half + radius);
        float py = n.y * radius + off;
        b.Vertex(n * radius + vec3(0, off, 0), n, vec2(float(i) / segments, (py + half + radius) / total));
      }
      ++rows;
    }
  b.Grid(0, segments, rows - 1);
  auto& idx = b.mesh->indices;
  std::vector<uint32_t> kept;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const auto& v = b.mesh->vertices;
    if (glm::length(glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]])) > 1e-10f)
      kept.insert(kept.end(), {idx[t], idx[t + 1], idx[t + 2]});
  }
  idx = std::move(kept);
  return b.Done("Capsule");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions, float uvScale) {
  int n = std::max(1, subdivisions);
  Builder b;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float u = float(i) / n, v = float(j) / n;
      b.Vertex(vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth), vec3(0, 1, 0), vec2(u, v) * uvScale);
    }
  b.Grid(0, n, n);
  return b.Done("Plane");
}

std::shared_ptr<Mesh> Quad() {
  Builder b;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) b.Vertex(vec3(i - 0.5f, j - 0.5f, 0), vec3(0, 0, -1), vec2(i, j));
  b.Grid(0, 1, 1);
  return b.Done("Quad");
}

std::shared_ptr<Mesh> Tyre(const TyreShape& s) {
  const float R = std::max(0.05f, s.radius);
  const float w = std::max(0.02f, s.width);
  const float rim = std::clamp(s.rimRadius, 0.01f, R * 0.95f);
  const float depth = std::clamp(s.treadDepth, 0.f, (R - rim) * 0.5f);
  const int blocks = std::max(1, s.treadBlocks);
  // Two resolutions around the axle: the smooth sidewalls take `segments`
  // steps, the lugged band (tread and shoulders) a whole multiple of that
  // with five or more steps per lug. Fans stitch the two where they meet,
  // so the surface stays closed. (One grid at the lug resolution for the
  // whole tyre cost over 20,000 triangles a wheel: more than the pixels a
  // wheel covers while driving, and every one of them is paid for on the
  // CPU by a software rasteriser, twice with the shadow map.)
  const int lugSteps = blocks * 5;
  const int ratio = std::max(1, lugSteps / std::max(8, s.segments));
  const int sideAround = std::max(8, (lugSteps + ratio - 1) / ratio);
  const int bandAround = sideAround * ratio;
  // Cross-section profile (x across the tyre, radius, whether it is tread).
  struct P {
    float x, r;
    bool tread;
  };
  std::vector<P> prof;
  const float hw = w * 0.5f;
  const float shoulder = std::min(hw * 0.25f, (R - rim) * 0.3f);
  const int sideSteps = 5, treadSteps = 6, shoulderSteps = 3;
  for (int i = 0; i <= sideSteps; ++i) {  // left sidewall, rim to shoulder, bowing out
    float t = float(i) / sideSteps;
    float r = rim + (R - shoulder - rim) * t;
    prof.push_back({-hw * 0.92f - s.sidewallBulge * std::sin(kPi * t), r, false});
  }
  for (int i = 1; i <= shoulderSteps; ++i) {  // rounded shoulder, a quarter ellipse
    float a = 0.5f * kPi * i / shoulderSteps;
    float x0 = -hw * 0.92f, x1 = -hw + shoulder;
    prof.push_back({x0 + (x1 - x0) * (1 - std::cos(a)), R - shoulder + shoulder * std::sin(a), false});
  }
  for (int i = 1; i < treadSteps; ++i) {
    float t = float(i) / treadSteps;
    prof.push_back({-hw + shoulder + (w - 2 * shoulder) * t, R, true});
  }
  const size_t half = prof.size();
  for (size_t i = half; i-- > 0;) {  // mirror the left half to the right
    if (prof[i].tread && i + 1 == half) continue;
    P p = prof[i];
    p.x = -p.x;
    prof.push_back(p);
  }
  // The band runs from the last sidewall point below the shoulder on one
  // side to its mirror on the other (those two rings are not displaced).
  const int bandFirst = sideSteps - 1, bandLast = static_cast<int>(prof.size()) - sideSteps;
  // Tread surface: chevron lugs, raised by `depth`, with sloped flanks.
  auto lug = [&](float angle, float x) {
    float u = angle / (2 * kPi) * blocks + std::abs(x) / w * 0.9f;
    float f = u - std::floor(u);
    float edge = 0.08f;
    float inside = std::clamp(std::min(f, 0.55f - f) / edge, 0.f, 1.f);
    return inside;  // 1 on the lug, 0 in the groove
  };
  float arc = 0;
  std::vector<float> vcoord(prof.size(), 0);
  for (size_t j = 1; j < prof.size(); ++j) {
    arc += glm::length(vec2(prof[j].x - prof[j - 1].x, prof[j].r - prof[j - 1].r));
    vcoord[j] = arc;
  }
  // Outward normal of the profile at each point (in x, radius), used to orient the triangles.
  std::vector<vec2> pn(prof.size());
  const vec2 middle(0, (R + rim) * 0.5f);
  for (size_t j = 0; j < prof.size(); ++j) {
    const P& p0 = prof[j > 0 ? j - 1 : j];
    const P& p1 = prof[j + 1 < prof.size() ? j + 1 : j];
    vec2 t(p1.x - p0.x, p1.r - p0.r);
    vec2 n = glm::normalize(vec2(t.y, -t.x));
    if (glm::dot(n, vec2(prof[j].x, prof[j].r) - middle) < 0) n = -n;
    pn[j] = n;
  }
  Builder b;
  auto vertex = [&](int ring, int around, int j) {
    float a = 2 * kPi * ring / around;
    float r = prof[j].r;
    if (prof[j].tread)
      r = R - depth + depth * lug(a, prof[j].x);
    else if (prof[j].r > R - shoulder - 1e-4f)
      r -= depth * 0.5f * (1 - lug(a, prof[j].x));
    vec3 p(prof[j].x, r * std::sin(a), r * std::cos(a));
    vec3 out(pn[j].x, pn[j].y * std::sin(a), pn[j].y * std::cos(a));
    return b.Vertex(p, out, vec2(float(ring) / around * blocks, vcoord[j] / arc));
  };
  // A block of rings: rings 0..around of profile points [j0, j1], row-major.
  struct Block {
    uint32_t first;
    int cols, around;
    uint32_t at(int ring, int col) const { return first + static_cast<uint32_t>(ring * (cols + 1) + col); }
  };
  auto block = [&](int j0, int j1, int around) {
    Block k{static_cast<uint32_t>(b.mesh->vertices.size()), j1 - j0, around};
    for (int i = 0; i <= around; ++i)
      for (int j = j0; j <= j1; ++j) vertex(i, around, j);
    b.Grid(k.first, k.cols, around);
    return k;
  };
  const int last = static_cast<int>(prof.size()) - 1;
  Block left = block(0, bandFirst - 1, sideAround);
  Block band = block(bandFirst, bandLast, bandAround);
  Block right = block(bandLast + 1, last, sideAround);
  // Stitch each sidewall's outer ring of points to the band's edge: every
  // sidewall step meets `ratio` band steps, as one fan.
  auto stitch = [&](const Block& side, int sideCol, int bandCol) {
    for (int m = 0; m < sideAround; ++m) {
      uint32_t s0 = side.at(m, sideCol), s1 = side.at(m + 1, sideCol);
      for (int t = 0; t < ratio; ++t) b.Tri(s0, band.at(m * ratio + t, bandCol), band.at(m * ratio + t + 1, bandCol));
      b.Tri(s0, band.at((m + 1) * ratio, bandCol), s1);
    }
  };
  stitch(left, left.cols, 0);
  stitch(right, 0, band.cols);
  b.mesh->RecalculateNormals();
  // Weld the seams: the first and last ring of each block are the same place,
  // and so are the points the fans share between a sidewall and the band.
  auto& n = b.mesh->normals;
  auto weld = [&](std::initializer_list<uint32_t> same) {
    vec3 m(0);
    for (uint32_t i : same) m += n[i];
    m = glm::normalize(m);
    for (uint32_t i : same) n[i] = m;
  };
  for (const Block* k : {&left, &band, &right})
    for (int c = 0; c <= k->cols; ++c) weld({k->at(0, c), k->at(k->around, c)});
  return b.Done("Tyre");
}

std::shared_ptr<Mesh> Heightmap(const std::vector<float>& heights, int columns, int rows, float cellSize,
                                float uvTile) {
  columns = std::max(2, columns);
  rows = std::max(2, rows);
  auto h = [&](int c, int r) {
    c = std::clamp(c, 0, columns - 1);
    r = std::clamp(r, 0, rows - 1);
    size_t i = static_cast<size_t>(r) * columns + c;
    return i < heights.size() ? heights[i] : 0.f;
  };
  Builder b;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Central differences give smooth, exact-enough normals without a second pass.
      vec3 n = glm::normalize(vec3(h(c - 1, r) - h(c + 1, r), 2 * cellSize, h(c, r - 1) - h(c, r + 1)));
      b.Vertex(vec3(c * cellSize, h(c, r), r * cellSize), n, vec2(c, r) * uvTile);
    }
  b.Grid(0, columns - 1, rows - 1);
  return b.Done("Heightmap");
}

std::shared_ptr<Mesh> Heightmap(const std::function<float(float, float)>& height, int columns, int rows, float cellSize,
                                float uvTile) {
  std::vector<float> hs(static_cast<size_t>(std::max(2, columns)) * std::max(2, rows));
  for (int r = 0; r < std::max(2, rows); ++r)
    for (int c = 0; c < std::max(2, columns); ++c)
      hs[static_cast<size_t>(r) * std::max(2, columns) + c] = height(c * cellSize, r * cellSize);
  return Heightmap(hs, columns, rows, cellSize, uvTile);
}

}  // namespace Meshes
}  // namespace eng
