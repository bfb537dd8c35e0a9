/*
 * Keeps a tree of local positions, rotations and scales, and works out world matrices only when
 * they are read. Setters store local values and call MarkDirty; localToWorldMatrix then rebuilds a
 * dirty node from its parent's matrix. World setters first convert into the parent's space.
 * parent_ and the parent's children_ must agree, so attaching and detaching change both.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace eng {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Transform::MarkDirty() {
  // A clean parent with a dirty child cannot happen, so stopping at an already
  // dirty node keeps moving a root O(changed) instead of O(subtree) each time.
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

// Reads the matrix first so that pending moves are counted. Several moves between two reads raise
// the version by only one.
uint64_t Transform::worldVersion() const {
  localToWorldMatrix();
  return version_;
}

// Refreshing a node refreshes its dirty ancestors first, so a node is not left clean under a dirty
// one. MarkDirty depends on this when it stops early: everything below a dirty node is dirty
// already.
const mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    mat4 local =
        glm::translate(mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(mat4(1.f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
    ++version_;
  }
  return world_;
}

void Transform::SetLocalPosition(vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(quat r) {
  localRotation_ = glm::normalize(r);
  MarkDirty();
}
void Transform::SetLocalScale(vec3 s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(vec3 p, quat r) {
  localPosition_ = p;
  localRotation_ = glm::normalize(r);
  MarkDirty();
}

vec3 Transform::position() const { return vec3(localToWorldMatrix()[3]); }

quat Transform::rotation() const {
  quat r = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

// Multiplies the scales axis by axis and ignores the rotations between them, so it is only
// approximate under a rotated, unevenly scaled parent.
vec3 Transform::lossyScale() const {
  vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(vec3 p) {
  // With the parent at (10,0,0), unrotated and scaled by 2, world (14,0,0) becomes local (2,0,0).
  SetLocalPosition(parent_ ? vec3(glm::inverse(parent_->localToWorldMatrix()) * vec4(p, 1.f)) : p);
}

void Transform::SetRotation(quat r) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r); }

void Transform::SetPositionAndRotation(vec3 p, quat r) {
  if (parent_) {
    localPosition_ = vec3(glm::inverse(parent_->localToWorldMatrix()) * vec4(p, 1.f));
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * r);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
  }
  MarkDirty();
}

vec3 Transform::TransformPoint(vec3 p) const { return vec3(localToWorldMatrix() * vec4(p, 1.f)); }
vec3 Transform::InverseTransformPoint(vec3 p) const { return vec3(glm::inverse(localToWorldMatrix()) * vec4(p, 1.f)); }
vec3 Transform::TransformVector(vec3 v) const { return vec3(localToWorldMatrix() * vec4(v, 0.f)); }

void Transform::Translate(vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(vec3 eulerDegrees, Space space) {
  quat q = EulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(vec3 target, vec3 worldUp) { SetRotation(LookRotation(target - position(), worldUp)); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // Clamped after the erase, when the list is one shorter: among three children, index 5 becomes
  // 2, the last place. SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// An empty path gives this node. Each level takes the first child with a matching name and does
// not go back, so a later child of the same name is not searched.
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : node->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(node);
}

// Searches depth first, so a match deep under the first child wins over a direct second child. The
// node itself is not tested.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->gameObject()->name() == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

// A node counts as a child of itself here, which is how SetParent also refuses to attach a node to
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // World values are taken before the links change, since they depend on the old parent.
  vec3 wp = position();
  quat wr = rotation();
  vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (keepWorld) {
    if (parent_) {
      localPosition_ = vec3(glm::inverse(parent_->localToWorldMatrix()) * vec4(wp, 1.f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      vec3 ps = parent_->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3. On an axis where the parent's scale
      // is 0 the world value 6 is kept, which avoids dividing by zero.
      localScale_ =
          vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  dirty_ = false;  // force the subtree walk below
  MarkDirty();
  gameObject()->OnParentChanged();
}

}  // namespace eng
