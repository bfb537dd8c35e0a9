#pragma once
// A template is a recipe for an object tree. Instantiate builds a fresh copy
// (no object is shared between copies) and only then runs creation (Awake,
// OnEnable) on it, so builders can fill component fields first.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace eng {

class GameObject;
class Transform;

class Template {
 public:
  explicit Template(std::string name) : name_(std::move(name)) {}
  virtual ~Template() = default;
  const std::string& name() const { return name_; }
  // Builds the tree under `parent` (may be null). Called with creation held
  // back; must not run game logic.
  virtual GameObject* Build(Transform* parent) const = 0;

 private:
  std::string name_;
};

// A template written as a C++ function.
class FunctionTemplate final : public Template {
 public:
  using Fn = std::function<GameObject*(Transform* parent)>;
  FunctionTemplate(std::string name, Fn fn) : Template(std::move(name)), fn_(std::move(fn)) {}
  GameObject* Build(Transform* parent) const override { return fn_(parent); }

 private:
  Fn fn_;
};

GameObject* Instantiate(const Template& recipe, Transform* parent = nullptr);
// Position and rotation are world values.
GameObject* Instantiate(const Template& recipe, Transform* parent, vec3 position, quat rotation);
GameObject* Instantiate(const Template& recipe, vec3 position, quat rotation);

// Holds back Awake / OnEnable for objects created while it lives, then runs
// them for `root`'s tree when it ends. Used by Instantiate and scene builds.
class CreationScope {
 public:
  CreationScope();
  ~CreationScope();
  void SetRoot(GameObject* root) { root_ = root; }

 private:
  GameObject* root_ = nullptr;
};

}  // namespace eng
