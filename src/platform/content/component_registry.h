#pragma once
// Component readers by component name. A reader runs once, when a template
// is compiled: it reads and checks the component's fields and answers the
// step that adds the component to each new copy and fills it in.
//
//   registry.Add("BumperProfile", [](Fields& f) -> ComponentStep {
//     NodeRef top = f.Node("topAttachRoot");
//     return [top](GameObject& go, const BuildContext& ctx) {
//       go.AddComponent<BumperProfile>()->topAttachRoot = ctx.Transform(top);
//     };
//   });
//
// Steps run after the whole copy's objects exist and before any of them is
// created (Awake), so a step may refer to any object of the copy.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/content/fields.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::content {

// The objects of one copy being built, for resolving NodeRefs.
class BuildContext {
 public:
  using Later = std::vector<std::function<void()>>;
  BuildContext(const std::vector<GameObject*>& objects, int base, Later* later)
      : objects_(objects), base_(base), later_(later) {}
  GameObject* Object(const NodeRef& ref) const;
  eng::Transform* Transform(const NodeRef& ref) const;
  std::vector<eng::Transform*> Transforms(const std::vector<NodeRef>& refs) const;
  GameObject* root() const { return objects_[base_]; }
  // Runs `fn` once every component of the copy exists: for fields that
  // point at another object's component (a light, a controller).
  void AfterComponents(std::function<void()> fn) const { later_->push_back(std::move(fn)); }

 private:
  const std::vector<GameObject*>& objects_;
  int base_;  // index of the declaring template's root in objects_
  Later* later_;
};

using ComponentStep = std::function<void(GameObject&, const BuildContext&)>;
// May answer an empty step (nothing is added) after reporting an error.
using ComponentReader = std::function<ComponentStep(Fields&)>;

class ComponentRegistry {
 public:
  void Add(const std::string& componentName, ComponentReader reader);
  const ComponentReader* Find(const std::string& componentName) const;
  std::vector<std::string> Names() const;

  // A shorthand key on template nodes ("mesh", "light", "colliders"): when a
  // node has `key`, `reader` is given the node's own Fields and reads the
  // keys it owns. Shorthand components are added before the node's
  // "components", in the order the shorthands were registered.
  void AddNodeKey(const std::string& key, ComponentReader reader);
  const std::vector<std::pair<std::string, ComponentReader>>& nodeKeys() const { return nodeKeys_; }

 private:
  std::map<std::string, ComponentReader> readers_;
  std::vector<std::pair<std::string, ComponentReader>> nodeKeys_;
};

}  // namespace eng::content
