/*
 * Compiles object templates and builds live copies of them. CompileNode flattens a definition's
 * tree into one list in which every parent stands before its children, copying in the nodes of any
 * template used as a part. References to child paths are handed out while the nodes are still
 * being read and filled in by ResolveRefs once the list is complete. Build then works in passes:
 * create the objects, run the component steps, run what those steps put off, and switch off
 * inactive objects.
 */
#include "platform/content/content_template.h"

#include <set>

#include "platform/content/content_library.h"
#include "platform/core/game_object.h"

namespace eng::content {

namespace {

// Walks the path one name at a time from the root, node 0. Empty parts and '.' are skipped, so '',
// '.' and '/' all answer 0, and 'A//B' is the same as 'A/B'.
int FindIn(const std::vector<TemplateNode>& nodes, const std::string& path) {
  if (nodes.empty()) return -1;
  int current = 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty() || part == ".") continue;
    int found = -1;
    // Children stand after their parent, so the scan can begin there.
    for (size_t i = static_cast<size_t>(current) + 1; i < nodes.size(); ++i)
      if (nodes[i].parent == current && nodes[i].name == part) {
        found = static_cast<int>(i);
        break;
      }
    if (found < 0) return -1;
    current = found;
  }
  return current;
}

// The component a node shorthand adds, for the checks that look for one.
std::string NodeKeyComponent(const std::string& key) {
  if (key == "mesh") return "MeshRenderer";
  if (key == "light") return "Light";
  if (key == "colliders") return "Collider";
  // Other keys stand for themselves, so Count finds such a step under the key.
  return key;
}

// Reads one node (and its subtree) into `tc`; answers its index or -1.
int CompileNode(Fields& node, const std::string& name, int parent, TemplateCompile& tc, ContentLibrary& lib) {
  int index = -1;
  if (auto nested = node.Ref<ContentTemplate>("template", "templates")) {
    // A template used as a part: its nodes are copied in, its root takes
    // this node's name and (where given) this node's placement.
    int offset = static_cast<int>(tc.nodes().size());
    // With 5 nodes already in the list, offset is 5: a copied node whose parent was 1 now has 6,
    // and a step base of 0 becomes 5. The NodeRefs inside the steps stay as they are, since they
    // count from the base.
    for (size_t i = 0; i < nested->nodes().size(); ++i) {
      TemplateNode n = nested->nodes()[i];
      n.parent = i == 0 ? parent : n.parent + offset;
      for (auto& step : n.steps) step.base += offset;
      if (i == 0) n.name = name;
      tc.AddNode(std::move(n));
    }
    index = offset;
  } else {
    // Also taken when the reference gave nothing, so the rest of the node is still read and
    // checked.
    TemplateNode n;
    n.name = name;
    n.parent = parent;
    index = tc.AddNode(std::move(n));
  }
  {
    // The reference is confined to this block because later AddNode calls may reallocate the list.
    // Each read is given the present value as its default, so a part's root keeps its own
    // placement, tag and layer where this node gives none.
    TemplateNode& n = tc.nodes()[index];
    n.position = node.Vec3("position", n.position);
    n.rotation = node.Rotation("rotation", n.rotation);
    n.scale = node.Scale("scale", n.scale);
    n.active = node.Bool("active", n.active);
    n.tag = node.String("tag", n.tag);
    n.layer = node.Int("layer", n.layer);
  }

  const ComponentRegistry& registry = lib.components();
  for (const auto& [key, reader] : registry.nodeKeys()) {
    if (!node.Has(key)) continue;
    if (ComponentStep step = reader(node))
      tc.nodes()[index].steps.push_back({std::move(step), 0, NodeKeyComponent(key)});
  }

  if (const Json* comps = node.Get("components")) {
    if (!comps->is_object()) {
      node.Error("components", std::string("expected an object of components by name, got ") + JsonTypeName(*comps));
    } else {
      for (auto it = comps->begin(); it != comps->end(); ++it) {
        std::string path = JoinPath(node.PathOf("components"), it.key());
        const ComponentReader* reader = registry.Find(it.key());
        if (!reader) {
          lib.AddError(node.file(), path, "unknown component '" + it.key() + "'");
          continue;
        }
        ComponentStep step;
        {
          Fields f = node.Sub(&*it, path, "component " + it.key());
          if (f.valid()) step = (*reader)(f);
        }
        if (step) tc.nodes()[index].steps.push_back({std::move(step), 0, it.key()});
      }
    }
  }

  if (const Json* children = node.Get("children")) {
    if (!children->is_object()) {
      node.Error("children", std::string("expected an object of children by name, got ") + JsonTypeName(*children));
    } else {
      // Children that came with a nested template take up their names first, so this node can add
      // to them but not redeclare one.
      std::set<std::string> names;
      for (size_t i = static_cast<size_t>(index) + 1; i < tc.nodes().size(); ++i)
        if (tc.nodes()[i].parent == index) names.insert(tc.nodes()[i].name);
      for (auto it = children->begin(); it != children->end(); ++it) {
        std::string path = JoinPath(node.PathOf("children"), it.key());
        if (it.key().empty() || it.key().find('/') != std::string::npos) {
          lib.AddError(node.file(), path, "a child's name must be non-empty and free of '/'");
          continue;
        }
        if (!names.insert(it.key()).second) {
          lib.AddError(node.file(), path, "there is already a child named '" + it.key() + "' here");
          continue;
        }
        Fields child = node.Sub(&*it, path, "child '" + it.key() + "'");
        if (child.valid()) CompileNode(child, it.key(), index, tc, lib);
      }
    }
  }
  return index;
}

}  // namespace

int ContentTemplate::FindNode(const std::string& path) const { return FindIn(nodes_, path); }

std::vector<int> ContentTemplate::Children(int index) const {
  std::vector<int> out;
  for (size_t i = static_cast<size_t>(index) + 1; i < nodes_.size(); ++i)
    if (nodes_[i].parent == index) out.push_back(static_cast<int>(i));
  return out;
}

// Counts steps by name over the whole template, nested parts included, without building anything.
int ContentTemplate::Count(const std::string& component) const {
  int n = 0;
  for (const TemplateNode& node : nodes_)
    for (const auto& s : node.steps) n += s.what == component ? 1 : 0;
  return n;
}

GameObject* ContentTemplate::Build(Transform* parent) const {
  if (nodes_.empty()) return nullptr;
  std::vector<GameObject*> objects(nodes_.size());
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const TemplateNode& n = nodes_[i];
    // The parent's object already exists, because its index is lower than the child's; the root
    // goes under the caller's parent.
    Transform* p = n.parent < 0 ? parent : objects[n.parent]->transform();
    GameObject* go = GameObject::Create(n.name, p);
    go->transform()->SetLocalPositionAndRotation(n.position, n.rotation);
    if (n.scale != vec3(1)) go->transform()->SetLocalScale(n.scale);
    if (!n.tag.empty()) go->SetTag(n.tag);
    if (n.layer) go->SetLayer(n.layer);
    objects[i] = go;
  }
  // Deferred functions run after every step. The BuildContext passed to a step is a temporary, so
  // what it defers must not hold a reference to it.
  BuildContext::Later later;
  for (size_t i = 0; i < nodes_.size(); ++i)
    for (const auto& step : nodes_[i].steps) step.apply(*objects[i], BuildContext(objects, step.base, &later));
  for (auto& fn : later) fn();
  // Deactivate last so every component exists before its object is switched
  // off (creation is held back by the CreationScope anyway).
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (!nodes_[i].active) objects[i]->SetActive(false);
  return objects[0];
}

int TemplateCompile::AddNode(TemplateNode node) {
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size()) - 1;
}

NodeRef TemplateCompile::Refer(const std::string& path, const std::string& file, const std::string& jsonPath) {
  // Copies of a NodeRef share this int, so filling it in later also reaches the copy already
  // captured by a step.
  NodeRef ref{std::make_shared<int>(-1)};
  pending_.push_back({path, file, jsonPath, ref});
  return ref;
}

void TemplateCompile::ResolveRefs(ContentLibrary& library) {
  for (Pending& p : pending_) {
    int found = FindIn(nodes_, p.path);
    if (found < 0) library.AddError(p.file, p.jsonPath, "no child at the path '" + p.path + "' in this template");
    *p.ref.index = found;
  }
  pending_.clear();
  // Checks see the finished nodes and the resolved references, so they come last.
  for (const Check& c : checks_) c(nodes_, library);
  checks_.clear();
}

void RegisterTemplateKind(ContentLibrary& library) {
  library.AddKind<ContentTemplate>("templates", "template",
                                   [](Fields& def, const std::string& name) -> std::shared_ptr<ContentTemplate> {
                                     // The definition is the root node; it (and every Fields made from it)
                                     // resolves child paths in this template.
                                     TemplateCompile tc;
                                     def.SetTemplate(&tc);
                                     CompileNode(def, name, -1, tc, def.library());
                                     // `tc` ends with this function while `def` lives on in
                                     // Compile, so its pointer is cleared first.
                                     def.SetTemplate(nullptr);
                                     tc.ResolveRefs(def.library());
                                     // A template with errors is still answered, so one mistake does not
                                     // hide the problems of everything that uses it; the library is not
                                     // ok() and the game does not start.
                                     return std::make_shared<ContentTemplate>(name, std::move(tc.nodes()));
                                   });
}

}  // namespace eng::content
