#pragma once
// Object templates read from content: a tree of named nodes, each with a
// local placement, an optional mesh, light and colliders and a list of
// components with their fields. Compiling flattens the tree (nested
// templates included) into a node list, so building a copy is one pass that
// creates the objects and one that adds the components; nothing is shared
// between copies except the assets (meshes, materials, lists) the fields name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/component_registry.h"
#include "platform/content/fields.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace eng::content {

class ContentLibrary;

struct TemplateNode {
  std::string name;
  int parent = -1;  // index in the node list; -1 for the root
  vec3 position{0};
  quat rotation{1, 0, 0, 0};
  vec3 scale{1};
  bool active = true;
  std::string tag;  // empty keeps the engine's default
  int layer = 0;
  struct Step {
    ComponentStep apply;
    int base = 0;      // root index of the template that declared the component
    std::string what;  // the component's name ("MeshRenderer", "TireProfile", ...)
  };
  std::vector<Step> steps;
  bool Has(const std::string& component) const {
    for (const Step& s : steps)
      if (s.what == component) return true;
    return false;
  }
};

class ContentTemplate final : public Template {
 public:
  ContentTemplate(std::string name, std::vector<TemplateNode> nodes)
      : Template(std::move(name)), nodes_(std::move(nodes)) {}
  GameObject* Build(Transform* parent) const override;
  const std::vector<TemplateNode>& nodes() const { return nodes_; }
  // Index of the node at `path` from the root, or -1.
  int FindNode(const std::string& path) const;
  // Indices of the direct children of node `index`.
  std::vector<int> Children(int index) const;
  // How many components named `component` the whole tree has.
  int Count(const std::string& component) const;

 private:
  std::vector<TemplateNode> nodes_;
};

// The template being compiled; Fields made inside it resolve NodeRefs here.
class TemplateCompile {
 public:
  int AddNode(TemplateNode node);
  std::vector<TemplateNode>& nodes() { return nodes_; }
  // Remembers a path to check once every node is known.
  NodeRef Refer(const std::string& path, const std::string& file, const std::string& jsonPath);
  // Checks the remembered paths; unknown ones are reported. Then runs the
  // checks readers added.
  void ResolveRefs(ContentLibrary& library);
  // A check a reader wants once the whole template is known (e.g. that the
  // node a field names carries a light).
  using Check = std::function<void(const std::vector<TemplateNode>& nodes, ContentLibrary& library)>;
  void AddCheck(Check check) { checks_.push_back(std::move(check)); }

 private:
  struct Pending {
    std::string path, file, jsonPath;
    NodeRef ref;
  };
  std::vector<TemplateNode> nodes_;
  std::vector<Pending> pending_;
  std::vector<Check> checks_;
};

// Registers the "templates" kind and the node format with the library.
void RegisterTemplateKind(ContentLibrary& library);

}  // namespace eng::content
