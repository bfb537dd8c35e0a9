/*
 * Brackets the building of an object tree so that its creation handlers run only when the tree is
 * complete. Instantiate opens a CreationScope, builds, places the root if asked, and names it
 * before the scope ends.
 */
#include "platform/core/template.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace eng {

CreationScope::CreationScope() { ++Runtime::Current().creationHold; }

CreationScope::~CreationScope() {
  Runtime& rt = Runtime::Current();
  --rt.creationHold;
  // Scopes nest: when a Build calls Instantiate, the inner scope leaves the counter at 1 and does
  // nothing; the outer one reaches 0 and refreshes its own root.
  if (rt.creationHold == 0 && root_ && !root_->IsDestroyed()) root_->RefreshActivationFromScope();
}

GameObject* Instantiate(const Template& recipe, Transform* parent) {
  CreationScope scope;
  GameObject* root = recipe.Build(parent);
  scope.SetRoot(root);
  return root;
}

GameObject* Instantiate(const Template& recipe, Transform* parent, vec3 position, quat rotation) {
  CreationScope scope;
  GameObject* root = recipe.Build(parent);
  if (root) root->transform()->SetPositionAndRotation(position, rotation);
  scope.SetRoot(root);
  return root;
}

GameObject* Instantiate(const Template& recipe, vec3 position, quat rotation) {
  return Instantiate(recipe, nullptr, position, rotation);
}

}  // namespace eng
