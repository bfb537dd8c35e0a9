#pragma once
// A loaded scene: the objects it owns, in creation order. Scenes are built by
// registered builders (see scene_manager.h) and replaced as a whole on load;
// the persistent scene holds objects marked to survive loads.

#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  // False while an asynchronous load is still building it: its objects exist
  // but get no handlers until the scene is activated.
  bool activated() const { return activated_; }

  // Live root objects in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class SceneManager;
  void Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void Compact();  // drops the empty slots left by Release

  int buildIndex_;
  std::string name_;
  bool activated_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace eng
