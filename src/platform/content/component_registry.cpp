/*
 * Resolves node references to objects and transforms while content is built, and keeps the readers
 * that are registered under component names and node keys for lookup by name.
 */
#include "platform/content/component_registry.h"

#include "platform/core/game_object.h"

namespace eng::content {

GameObject* BuildContext::Object(const NodeRef& ref) const {
  if (!ref.index || *ref.index < 0) return nullptr;
  // Indices count from base_: with base_ 10, index 2 gives objects_[12].
  return objects_[base_ + *ref.index];
}

eng::Transform* BuildContext::Transform(const NodeRef& ref) const {
  GameObject* go = Object(ref);
  return go ? go->transform() : nullptr;
}

std::vector<eng::Transform*> BuildContext::Transforms(const std::vector<NodeRef>& refs) const {
  std::vector<eng::Transform*> out;
  out.reserve(refs.size());
  // A reference that resolves to nothing stays as a null entry, so out[i] still belongs to
  // refs[i].
  for (const NodeRef& r : refs) out.push_back(Transform(r));
  return out;
}

void ComponentRegistry::Add(const std::string& componentName, ComponentReader reader) {
  readers_[componentName] = std::move(reader);
}

const ComponentReader* ComponentRegistry::Find(const std::string& componentName) const {
  auto it = readers_.find(componentName);
  return it == readers_.end() ? nullptr : &it->second;
}

void ComponentRegistry::AddNodeKey(const std::string& key, ComponentReader reader) {
  // A repeated key replaces its reader in place and so keeps its position in the order.
  for (auto& [k, r] : nodeKeys_)
    if (k == key) {
      r = std::move(reader);
      return;
    }
  nodeKeys_.emplace_back(key, std::move(reader));
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, r] : readers_) out.push_back(name);
  return out;
}

}  // namespace eng::content
