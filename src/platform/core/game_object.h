#pragma once
// A named object in a scene: a tag, an active flag, a Transform and an
// ordered list of components. Objects are owned by their scene; everyone else
// refers to them through Ref<GameObject> or Ref<T> of a component.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
 public:
  // Creates an active object in the scene being built (or the active scene),
  // as a child of `parent` when given (in the parent's scene then).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Searches this object, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Runs the creation held back by a CreationScope (engine use).
  void RefreshActivationFromScope() { RefreshActivation(); }

 private:
  friend class Runtime;
  friend class Scene;
  friend class SceneManager;
  friend class Transform;
  friend void Destroy(Component*);
  friend void Destroy(GameObject*);
  friend void DontDestroyOnLoad(GameObject*);
  explicit GameObject(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject()->template CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  void MoveToScene(Scene* target);
  void DestroyTree();
  // Recomputes activeInHierarchy for this subtree and runs Awake / OnEnable /
  // OnDisable where the effective state changed.
  void RefreshActivation();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;  // the Transform is not in here
  Scene* scene_ = nullptr;
  size_t sceneSlot_ = 0;  // index in scene_->objects_
};

// Destroys an object (with its children) or a component at once: it leaves
// the hierarchy, every Ref to it empties and no handler runs on it again.
// Its memory is released at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace eng
