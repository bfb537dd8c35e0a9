/*
 * Turns one mesh into coarser index lists by greedy edge collapse. Triangles are copied out of the
 * sub-meshes, vertices that must not move are locked, and each vertex sums the planes of its faces
 * into a quadric. Candidates then leave a min-heap cheapest first; a collapse rewrites triangles
 * in place, merges the two quadrics and queues the target's edges again. The same working set
 * serves all error limits, so each level continues from the one before and the limits have to
 * ascend.
 */
#include "platform/render/mesh_simplify.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>
#include <unordered_map>

namespace eng {
namespace {

// Sum of squared distances to a set of planes, as the symmetric 4x4 matrix
// of the plane equations (upper triangle, row by row).
struct Quadric {
  double a[10] = {};
  void AddPlane(double nx, double ny, double nz, double d) {
    // Adds the outer product of the plane with itself. Ten of the sixteen entries are enough
    // because the matrix is symmetric, so Eval has to count the off-diagonal ones twice.
    const double p[4] = {nx, ny, nz, d};
    int k = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = i; j < 4; ++j) a[k++] += p[i] * p[j];
  }
  void Add(const Quadric& o) {
    for (int i = 0; i < 10; ++i) a[i] += o.a[i];
  }
  double Eval(vec3 v) const {
    const double x = v.x, y = v.y, z = v.z;
    return a[0] * x * x + 2 * a[1] * x * y + 2 * a[2] * x * z + 2 * a[3] * x + a[4] * y * y + 2 * a[5] * y * z +
           2 * a[6] * y + a[7] * z * z + 2 * a[8] * z + a[9];
  }
};

// Corners are rewritten as vertices merge, while a dead triangle keeps its slot, because the
// per-vertex lists refer to triangles by index.
struct Tri {
  uint32_t v[3];
  int sub;
  bool alive;
  bool Has(uint32_t x) const { return v[0] == x || v[1] == x || v[2] == x; }
};

// A queued move of one vertex onto another. The stamps record both ends as they were when the cost
// was computed, so an entry whose quadrics have changed since is recognised when popped.
struct Candidate {
  double cost;
  uint32_t from, to;
  uint32_t fromStamp, toStamp;
  bool operator>(const Candidate& o) const { return cost > o.cost; }
};

vec3 Normal(const vec3& a, const vec3& b, const vec3& c) { return glm::cross(b - a, c - a); }

}  // namespace

std::vector<MeshLevel> SimplifyLevels(const SimplifyInput& in, const std::vector<float>& errors) {
  std::vector<MeshLevel> out;
  const std::vector<vec3>& pos = in.vertices;
  const uint32_t n = static_cast<uint32_t>(pos.size());
  if (n == 0 || errors.empty()) return out;
  std::vector<SubMesh> subs = in.subMeshes;
  if (subs.empty()) subs.push_back(SubMesh{0, static_cast<uint32_t>(in.indices.size())});

  std::vector<Tri> tris;
  for (int s = 0; s < static_cast<int>(subs.size()); ++s) {
    // The range is cut to the index buffer, and one or two indices left over at its end form no
    // triangle.
    const size_t end = std::min<size_t>(subs[s].firstIndex + size_t(subs[s].indexCount), in.indices.size());
    for (size_t t = subs[s].firstIndex; t + 3 <= end; t += 3) {
      uint32_t a = in.indices[t], b = in.indices[t + 1], c = in.indices[t + 2];
      if (a >= n || b >= n || c >= n || a == b || b == c || a == c) continue;
      tris.push_back(Tri{{a, b, c}, s, true});
    }
  }
  if (tris.empty()) return out;

  // Vertices that must stay: on two sub-meshes, sharing a position, on an open or crowded edge.
  std::vector<uint8_t> locked(n, 0);
  std::vector<int> owner(n, -1);
  for (const Tri& t : tris)
    for (uint32_t v : t.v) {
      if (owner[v] < 0)
        owner[v] = t.sub;
      else if (owner[v] != t.sub)
        locked[v] = 1;
    }
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  auto less = [&](uint32_t i, uint32_t j) {
    const vec3 &p = pos[i], &q = pos[j];
    return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
  };
  std::sort(order.begin(), order.end(), less);
  // Equal positions are adjacent after the sort, so comparing neighbours locks the whole run.
  for (uint32_t i = 1; i < n; ++i)
    if (pos[order[i]] == pos[order[i - 1]]) locked[order[i]] = locked[order[i - 1]] = 1;
  std::unordered_map<uint64_t, int> edgeUse;
  edgeUse.reserve(tris.size() * 3);
  auto key = [](uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a); };
  for (const Tri& t : tris)
    for (int k = 0; k < 3; ++k) ++edgeUse[key(t.v[k], t.v[(k + 1) % 3])];
  // An edge used once is open and one used three or more times is crowded; both ends are unpacked
  // from the key and locked.
  for (const auto& [e, count] : edgeUse)
    if (count != 2) locked[e >> 32] = locked[e & 0xFFFFFFFFu] = 1;

  std::vector<std::vector<uint32_t>> around(n);  // triangles at each vertex (dead ones skipped on use)
  std::vector<Quadric> quadric(n);
  for (uint32_t i = 0; i < tris.size(); ++i) {
    const Tri& t = tris[i];
    for (uint32_t v : t.v) around[v].push_back(i);
    // Unweighted planes: the square root of the sum bounds the distance to each face.
    glm::dvec3 a(pos[t.v[0]]), b(pos[t.v[1]]), c(pos[t.v[2]]);
    glm::dvec3 nrm = glm::cross(b - a, c - a);
    double len = glm::length(nrm);
    if (len < 1e-30) continue;
    nrm /= len;
    double d = -glm::dot(nrm, a);
    for (uint32_t v : t.v) quadric[v].AddPlane(nrm.x, nrm.y, nrm.z, d);
  }

  const bool shading = in.normals.size() == n;
  constexpr float kNormalAgreement = 0.9659f;  // cos 15 degrees
  constexpr float kFaceAgreement = 0.866f;     // cos 30 degrees
  std::vector<uint32_t> stamp(n, 0);
  std::vector<uint8_t> removed(n, 0);
  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> heap;
  // Only the moving end has to be unlocked, so a locked vertex can still absorb others. The error
  // is taken at the target's position with both quadrics summed, and a rounding result below zero
  // is raised to zero.
  auto push = [&](uint32_t from, uint32_t to) {
    if (locked[from] || removed[from] || removed[to]) return;
    Quadric q = quadric[from];
    q.Add(quadric[to]);
    heap.push(Candidate{std::max(0.0, q.Eval(pos[to])), from, to, stamp[from], stamp[to]});
  };
  for (const Tri& t : tris)
    for (int k = 0; k < 3; ++k) {
      push(t.v[k], t.v[(k + 1) % 3]);
      push(t.v[(k + 1) % 3], t.v[k]);
    }

  std::vector<uint32_t> nu, nv, opposite;
  auto neighbours = [&](uint32_t v, std::vector<uint32_t>& list) {
    list.clear();
    for (uint32_t ti : around[v]) {
      const Tri& t = tris[ti];
      if (!t.alive) continue;
      for (uint32_t x : t.v)
        if (x != v && std::find(list.begin(), list.end(), x) == list.end()) list.push_back(x);
    }
  };
  auto canCollapse = [&](uint32_t u, uint32_t v) {
    // A vertex only moves onto a neighbour whose normal is close to its own:
    // across a crease (a flat side meeting a rounded edge) the faces it
    // leaves would take the other side's normal and shade like a curve.
    if (shading && glm::dot(in.normals[u], in.normals[v]) < kNormalAgreement) return false;
    // The edge's two triangles must be the only ones u and v share
    // neighbours through, or the collapse would pinch the surface.
    opposite.clear();
    for (uint32_t ti : around[u]) {
      const Tri& t = tris[ti];
      if (!t.alive || !t.Has(v)) continue;
      for (uint32_t x : t.v)
        if (x != u && x != v) opposite.push_back(x);
    }
    if (opposite.size() != 2) return false;
    neighbours(u, nu);
    neighbours(v, nv);
    int common = 0;
    for (uint32_t x : nu) common += std::find(nv.begin(), nv.end(), x) != nv.end();
    // The two opposite corners must be the only common neighbours. A third would close a loop of
    // three edges that is no face, and collapsing it would join separate parts of the surface.
    if (common != 2) return false;
    // No remaining triangle may fold over or turn far.
    for (uint32_t ti : around[u]) {
      const Tri& t = tris[ti];
      if (!t.alive || t.Has(v)) continue;
      vec3 p[3], q[3];
      for (int k = 0; k < 3; ++k) {
        p[k] = pos[t.v[k]];
        q[k] = t.v[k] == u ? pos[v] : p[k];
      }
      vec3 before = Normal(p[0], p[1], p[2]), after = Normal(q[0], q[1], q[2]);
      float lb = glm::length(before), la = glm::length(after);
      if (la <= 1e-6f * lb || la < 1e-20f) return false;
      // 0.5 is cos 60 degrees, scaled by both lengths because neither normal is unit length yet.
      if (glm::dot(before, after) < 0.5f * lb * la) return false;
      if (shading) {
        before /= lb;
        after /= la;
        for (int k = 0; k < 3; ++k) {
          const vec3& was = in.normals[t.v[k]];
          const vec3& now = in.normals[t.v[k] == u ? v : t.v[k]];
          // A corner may worsen down to the 30 degree limit, or by 0.001 if it is already past it:
          // an agreement of 0.95 may drop to 0.865, but 0.7 only to 0.699.
          const float limit = std::min(glm::dot(before, was), kFaceAgreement) - 1e-3f;
          if (glm::dot(after, now) < limit) return false;
        }
      }
    }
    return true;
  };

  size_t live = tris.size(), lastCount = tris.size();
  // A sub-mesh left without triangles still gets an entry with a count of 0, so positions match
  // the input's sub-meshes.
  auto snapshot = [&](float error) {
    MeshLevel level;
    level.error = error;
    for (int s = 0; s < static_cast<int>(subs.size()); ++s) {
      SubMesh sm{static_cast<uint32_t>(level.indices.size()), 0};
      for (const Tri& t : tris)
        if (t.alive && t.sub == s) level.indices.insert(level.indices.end(), {t.v[0], t.v[1], t.v[2]});
      sm.indexCount = static_cast<uint32_t>(level.indices.size()) - sm.firstIndex;
      level.subMeshes.push_back(sm);
    }
    return level;
  };
  size_t at = 0;
  // Costs are squared distances, so the limit is squared too: 0.01 becomes 0.0001.
  double limit = double(errors[0]) * errors[0];
  while (at < errors.size()) {
    if (heap.empty() || heap.top().cost > limit) {
      // From 1000 triangles, 750 passes and 751 doesn't. lastCount stays put when a level is
      // skipped, so small reductions add up over several limits.
      if (live * 4 <= lastCount * 3) {
        out.push_back(snapshot(errors[at]));
        lastCount = live;
      }
      if (++at < errors.size()) limit = double(errors[at]) * errors[at];
      if (heap.empty()) break;
      continue;
    }
    Candidate c = heap.top();
    heap.pop();
    const uint32_t u = c.from, v = c.to;
    if (removed[u] || removed[v] || stamp[u] != c.fromStamp || stamp[v] != c.toStamp) continue;
    // A refused pair is dropped; it gets a new entry only when one of its ends later absorbs a
    // neighbour.
    if (!canCollapse(u, v)) continue;
    for (uint32_t ti : around[u]) {
      Tri& t = tris[ti];
      if (!t.alive) continue;
      if (t.Has(v)) {
        t.alive = false;
        --live;
        continue;
      }
      for (uint32_t& x : t.v)
        if (x == u) x = v;
      around[v].push_back(ti);
    }
    around[u].clear();
    // Drop the triangles that died from v's list, so its neighbourhood stays quick to walk.
    auto& list = around[v];
    list.erase(std::remove_if(list.begin(), list.end(), [&](uint32_t ti) { return !tris[ti].alive; }), list.end());
    // Faces that touched both vertices are now counted twice, which can raise later costs but not
    // lower them.
    quadric[v].Add(quadric[u]);
    removed[u] = 1;
    // Has to come before the pushes below: it voids the queued entries with v at either end, and
    // the new ones must carry the new stamp.
    ++stamp[v];
    neighbours(v, nv);
    for (uint32_t x : nv) {
      push(v, x);
      push(x, v);
    }
  }
  return out;
}

}  // namespace eng
