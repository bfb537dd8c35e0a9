#pragma once
// Position, rotation and scale of a GameObject and its place in the
// hierarchy. World matrices are cached and recomputed lazily: moving a
// parent only marks its subtree dirty.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  // Local pose, relative to the parent.
  vec3 localPosition() const { return localPosition_; }
  quat localRotation() const { return localRotation_; }
  vec3 localScale() const { return localScale_; }
  vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(vec3 p);
  void SetLocalRotation(quat r);
  void SetLocalScale(vec3 s);
  void SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  void SetLocalPositionAndRotation(vec3 p, quat r);

  // World pose.
  vec3 position() const;
  quat rotation() const;
  vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  vec3 lossyScale() const;
  void SetPosition(vec3 p);
  void SetRotation(quat r);
  void SetEulerAngles(vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
  void SetPositionAndRotation(vec3 p, quat r);

  vec3 forward() const { return rotation() * kForward; }
  vec3 right() const { return rotation() * kRight; }
  vec3 up() const { return rotation() * kUp; }

  const mat4& localToWorldMatrix() const;
  mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  vec3 TransformPoint(vec3 p) const;
  vec3 InverseTransformPoint(vec3 p) const;
  vec3 TransformDirection(vec3 d) const { return rotation() * d; }
  vec3 InverseTransformDirection(vec3 d) const { return glm::inverse(rotation()) * d; }
  vec3 TransformVector(vec3 v) const;

  void Translate(vec3 delta, Space space = Space::Self);
  void Rotate(vec3 eulerDegrees, Space space = Space::Self);
  void LookAt(vec3 worldTarget, vec3 worldUp = kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // keepWorld: the object keeps its world pose (the local pose is recomputed).
  void SetParent(Transform* newParent, bool keepWorld = true);
  Transform* root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // Finds a descendant by a slash-separated path of child names ("a/b/c").
  Transform* Find(std::string_view path) const;
  // Depth-first search of the whole subtree (excluding this) by name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform* ancestor) const;

  // Bumped whenever this transform's world pose may have changed; systems
  // that mirror poses (physics, audio) compare it to skip unchanged work.
  uint64_t worldVersion() const;

 private:
  friend class GameObject;
  friend void Destroy(GameObject*);
  void MarkDirty();
  void DetachFromParent();

  vec3 localPosition_{0.f};
  quat localRotation_{1.f, 0.f, 0.f, 0.f};
  vec3 localScale_{1.f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable mat4 world_{1.f};
  mutable bool dirty_ = true;
  mutable uint64_t version_ = 1;
};

}  // namespace eng
