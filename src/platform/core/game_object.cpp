/*
 * Carries components from creation to destruction: Attach wakes a new one, RefreshActivation
 * follows later activity changes down the hierarchy, and the Destroy functions run the last
 * handlers. Handlers may call back into this code, so the awake and enable flags change before the
 * matching handler runs. Destroyed objects and components go to the runtime's graveyard instead of
 * being freed on the spot. Scenes own objects through indexed slots, whose gaps Compact closes.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  // The Transform is a member and does not pass through Attach, so its owner and lifecycle flags
  // are set here; otherwise isActiveAndEnabled would stay false for it.
  transform_.gameObject_ = this;
  transform_.awoken_ = true;
  transform_.started_ = true;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Runtime& rt = Runtime::Current();
  Scene* scene = parent ? parent->gameObject()->scene() : rt.scenes().targetScene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  scene->Adopt(std::move(owned));
  if (parent) {
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
  }
  go->activeInHierarchy_ = (!parent || parent->gameObject()->activeInHierarchy_) && scene->activated();
  return go;
}

// On an inactive object, or while creation is on hold, the component is only stored and
// registered; a later RefreshActivation finds awoken_ still false and runs Awake.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Runtime& rt = Runtime::Current();
  rt.Register(c);
  // Only the new component can change state; the rest of the tree is as it was.
  if (!activeInHierarchy_ || rt.creationHold > 0) return;
  c->awoken_ = true;
  c->Awake();
  if (c->IsDestroyed() || IsDestroyed() || !activeInHierarchy_ || !c->enabled_) return;
  c->enableCalled_ = true;
  c->OnEnable();
  if (!c->IsDestroyed() && !c->started_) rt.QueueStart(c);
}

void GameObject::SetActive(bool value) {
  if (IsDestroyed() || activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActivation();
}

void GameObject::RefreshActivation() {
  if (IsDestroyed()) return;
  Runtime& rt = Runtime::Current();
  const Transform* parent = transform_.parent();
  bool active =
      activeSelf_ && (parent ? parent->gameObject()->activeInHierarchy_ : true) && scene_ && scene_->activated();
  // A child with activeSelf_ true under an inactive parent gives true && false, so it is inactive
  // but keeps its own flag. While creation is on hold this value still updates, but Awake and
  // OnEnable wait.
  activeInHierarchy_ = active;
  if (active && rt.creationHold == 0) {
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->IsDestroyed()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (IsDestroyed()) return;
      }
      if (!c->IsDestroyed() && c->enabled_ && !c->enableCalled_ && activeInHierarchy_) {
        c->enableCalled_ = true;
        c->OnEnable();
        if (IsDestroyed()) return;
        if (!c->started_) rt.QueueStart(c);
      }
    }
  } else if (!active) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->IsDestroyed()) continue;
      // Routines stop even for a disabled component; SetEnabled(false) alone leaves them running.
      rt.StopRoutinesOf(c);
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
        if (IsDestroyed()) return;
      }
    }
  }
  // Copy: a handler may reparent or destroy children.
  std::vector<Transform*> kids = transform_.children();
  // Children read this object's activeInHierarchy_, so it is set before they refresh.
  for (Transform* child : kids)
    if (!child->IsDestroyed()) child->gameObject()->RefreshActivation();
}

void GameObject::OnParentChanged() {
  const Transform* parent = transform_.parent();
  Scene* target = parent ? parent->gameObject()->scene() : scene_;
  // The scene changes first because RefreshActivation asks the new scene whether it is activated.
  // An object without a parent stays in its current scene.
  if (target != scene_) MoveToScene(target);
  RefreshActivation();
}

void GameObject::MoveToScene(Scene* target) {
  // Release finds the object by its old scene and slot, both of which Adopt overwrites, so the
  // order matters.
  auto owned = scene_->Release(this);
  target->Adopt(std::move(owned));
  for (Transform* child : transform_.children()) child->gameObject()->MoveToScene(target);
}

void GameObject::DestroyTree() {
  Runtime& rt = Runtime::Current();
  // This pass handles OnDisable for the whole object before the next one starts OnDestroy;
  // children follow after their parent's handlers.
  for (auto& c : components_) {
    if (c->IsDestroyed()) continue;
    rt.StopRoutinesOf(c.get());
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  for (auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (c->awoken_) c->OnDestroy();
    c->MarkDestroyed();
  }
  std::vector<Transform*> kids = transform_.children();
  for (Transform* child : kids)
    if (!child->gameObject()->IsDestroyed()) child->gameObject()->DestroyTree();
  transform_.MarkDestroyed();
  MarkDestroyed();
  rt.Graveyard(scene_->Release(this));
}

void Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  object->transform()->DetachFromParent();
  object->DestroyTree();
}

void Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  GameObject* go = component->gameObject();
  if (component == go->transform()) {
    Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject");
    return;
  }
  Runtime& rt = Runtime::Current();
  rt.StopRoutinesOf(component);
  if (component->enableCalled()) {
    component->enableCalled_ = false;
    component->OnDisable();
  }
  // OnDisable may itself have destroyed the component; going on would run OnDestroy twice.
  if (component->IsDestroyed()) return;
  if (component->awoken()) component->OnDestroy();
  component->MarkDestroyed();
  auto& list = go->components_;
  // Searched only now, as the handlers may have added or removed components. The pointer moves to
  // the graveyard before the erase, which would otherwise free a component whose handler may still
  // be on the call stack.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
  if (it != list.end()) {
    rt.Graveyard(std::move(*it));
    list.erase(it);
  }
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  GameObject* root = object->transform()->root()->gameObject();
  Scene* persistent = Runtime::Current().scenes().persistentScene();
  if (root->scene() != persistent) root->MoveToScene(persistent);
}

// Component --------------------------------------------------------------

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Stored even when no handler can run yet, since RefreshActivation reads it once the object
  // becomes active.
  enabled_ = value;
  if (IsDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  Runtime& rt = Runtime::Current();
  if (rt.creationHold > 0 || !awoken_) return;
  if (value && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
    if (!started_) rt.QueueStart(this);
  } else if (!value && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return !IsDestroyed() && enabled_ && awoken_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (IsDestroyed() || !gameObject_->activeInHierarchy()) {
    Log::Error("StartRoutine: '" + gameObject_->name() + "' is inactive; the routine was not started");
    return nullptr;
  }
  return Runtime::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Runtime::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Runtime::Current().StopRoutinesOf(this); }

// Scene ------------------------------------------------------------------

Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  object->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(object));
}

// Leaves a null in the slot, so the other objects' indices stay valid; loops over objects_ have to
// skip it.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) { return std::move(objects_[object->sceneSlot_]); }

void Scene::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    // For [A, null, C], C at i = 2 moves to out = 1, its slot becomes 1 and the list shrinks to 2,
    // order kept.
    if (out != i) objects_[out] = std::move(objects_[i]);
    objects_[out]->sceneSlot_ = out;
    ++out;
  }
  objects_.resize(out);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (o && !o->IsDestroyed() && !o->transform()->parent()) roots.push_back(o.get());
  return roots;
}

}  // namespace eng
