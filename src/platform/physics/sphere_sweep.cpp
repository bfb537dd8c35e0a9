#include "platform/physics/sphere_sweep.h"

#include <algorithm>
#include <cmath>

namespace eng::physics_detail {

namespace {

// Smallest root in [0, 1] of a t^2 + b t + c = 0 with c the value at t = 0
// (c <= 0: already inside, answers 0).
bool FirstRoot(float a, float b, float c, float& t) {
  if (c <= 0) {
    t = 0;
    return true;
  }
  if (a <= 1e-12f) return false;
  float disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  float r = (-b - std::sqrt(disc)) / (2 * a);
  if (r < 0 || r > 1) return false;
  t = r;
  return true;
}

// Either winding: the point is inside when it is on the same side of all
// three edges.
bool InsideTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c,
                    const btVector3& n) {
  float u = (b - a).cross(p - a).dot(n), v = (c - b).cross(p - b).dot(n), w = (a - c).cross(p - c).dot(n);
  return (u >= 0 && v >= 0 && w >= 0) || (u <= 0 && v <= 0 && w <= 0);
}

}  // namespace

bool SweepSphereTriangle(const btVector3& from, const btVector3& delta, float radius, const btVector3& a,
                         const btVector3& b, const btVector3& c, float& t, btVector3& point, btVector3& normal) {
  btVector3 n = (b - a).cross(c - a);
  float len = n.length();
  if (len < 1e-12f) return false;
  n /= len;
  float s0 = (from - a).dot(n);
  if (s0 < 0) {  // face the sphere's side
    n = -n;
    s0 = -s0;
  }
  float best = 2.f;
  btVector3 bestPoint;

  // The face.
  float dn = delta.dot(n);
  if (s0 <= radius) {
    btVector3 p = from - n * s0;
    if (InsideTriangle(p, a, b, c, n)) {
      t = 0;
      point = p;
      normal = n;
      return true;
    }
  } else if (dn < 0) {
    float tf = (radius - s0) / dn;
    if (tf <= 1) {
      btVector3 p = from + delta * tf - n * radius;
      if (InsideTriangle(p, a, b, c, n)) {
        t = tf;
        point = p;
        normal = n;
        return true;  // nothing of the triangle comes before its face
      }
    }
  }

  // The edges: distance from the moving centre to each edge's line.
  const btVector3* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const btVector3& p0 = *corners[i];
    const btVector3& p1 = *corners[(i + 1) % 3];
    btVector3 e = p1 - p0;
    float ee = e.dot(e);
    if (ee < 1e-12f) continue;
    btVector3 m = from - p0;
    // Components of m and delta across the edge.
    btVector3 mp = m - e * (m.dot(e) / ee);
    btVector3 dp = delta - e * (delta.dot(e) / ee);
    float te;
    if (!FirstRoot(dp.dot(dp), 2 * mp.dot(dp), mp.dot(mp) - radius * radius, te) || te >= best) continue;
    btVector3 centre = from + delta * te;
    float u = (centre - p0).dot(e) / ee;
    if (u < 0 || u > 1) continue;
    best = te;
    bestPoint = p0 + e * u;
  }
  // The corners.
  for (const btVector3* v : corners) {
    btVector3 m = from - *v;
    float tv;
    if (!FirstRoot(delta.dot(delta), 2 * m.dot(delta), m.dot(m) - radius * radius, tv) || tv >= best) continue;
    best = tv;
    bestPoint = *v;
  }
  if (best > 1) return false;
  t = best;
  point = bestPoint;
  btVector3 toCentre = from + delta * best - bestPoint;
  float l = toCentre.length();
  normal = l > 1e-9f ? toCentre / l : n;
  return true;
}

}  // namespace eng::physics_detail
