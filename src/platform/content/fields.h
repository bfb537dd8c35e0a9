#pragma once
// Fields: one JSON object of a content file being read, with its place in
// the file, so every value read from it can be checked and every problem
// reported as "file: /json/pointer: what is wrong".
//
//   float radius = f.Float("radius", 0.5f);        // wrong type -> error, default kept
//   auto paint = f.Ref<Material>("material", "materials");  // by name, null when absent
//   NodeRef mount = f.Node("topAttachRoot");       // a child path inside the template
//
// Keys nobody read are reported when the Fields goes out of scope ("unknown
// field 'radiuss' of component VehicleWheel"), which is what catches typos
// in hand-written content. A Fields made for a value that is not an object
// reports that once and then reads as empty.

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace eng::content {

using Json = nlohmann::ordered_json;

class ContentLibrary;
class TemplateCompile;

// A child of the template being compiled, named by its path from the
// template's root ("Body/Mounts/Roof"; "" or "." is the root itself). The
// path is checked once the whole template is read; the index is filled then.
struct NodeRef {
  std::shared_ptr<int> index;  // null: no reference (the field was absent or null)
  bool empty() const { return !index; }
};

// "null", "a boolean", "a number", "a string", "an array", "an object".
const char* JsonTypeName(const Json& value);

class Fields {
 public:
  // `label` names the object in messages ("component BumperProfile").
  Fields(ContentLibrary& library, const Json* object, std::string file, std::string path, std::string label,
         TemplateCompile* inTemplate = nullptr);
  Fields(Fields&& other) noexcept;
  Fields& operator=(Fields&&) = delete;
  Fields(const Fields&) = delete;
  ~Fields();

  bool valid() const { return object_ != nullptr; }  // an object was found
  bool Has(std::string_view key) const;
  // Reports `key` as missing when it is absent; answers whether it is there.
  bool Require(std::string_view key);
  std::vector<std::string> Keys() const;  // in file order

  float Float(std::string_view key, float fallback);
  int Int(std::string_view key, int fallback);
  bool Bool(std::string_view key, bool fallback);
  std::string String(std::string_view key, std::string fallback = {});
  vec2 Vec2(std::string_view key, vec2 fallback);
  vec3 Vec3(std::string_view key, vec3 fallback);
  // A single number means the same value on all three axes.
  vec3 Scale(std::string_view key, vec3 fallback);
  // Euler angles in degrees [x, y, z] (applied Z, X, Y like everywhere).
  quat Rotation(std::string_view key, quat fallback = quat(1, 0, 0, 0));
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  vec4 Color(std::string_view key, vec4 fallback);
  std::vector<float> FloatList(std::string_view key);
  std::vector<std::string> StringList(std::string_view key);

  // An enum by its name or its number.
  template <class E>
  E Enum(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> names, E fallback);

  // A named asset of a kind (section) the library knows. Null when the key is
  // absent or null; null and an error when the name is unknown.
  template <class T>
  std::shared_ptr<T> Ref(std::string_view key, const std::string& section);
  template <class T>
  std::vector<std::shared_ptr<T>> RefList(std::string_view key, const std::string& section);

  NodeRef Node(std::string_view key);
  std::vector<NodeRef> NodeList(std::string_view key);

  // A nested object; an absent key gives an empty, invalid Fields.
  Fields Object(std::string_view key, std::string label);
  // An array of objects (an absent key gives none).
  std::vector<Fields> Objects(std::string_view key, const std::string& label);

  // The raw value (marks the key as read); null when absent.
  const Json* Get(std::string_view key);
  // The raw value without marking it as read.
  const Json* Peek(std::string_view key) const;
  // Marks a key as read without reading it.
  void Skip(std::string_view key) { used_.insert(std::string(key)); }

  void Error(std::string_view key, const std::string& message);
  void Error(const std::string& message);
  std::string PathOf(std::string_view key) const;
  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }
  const std::string& label() const { return label_; }
  ContentLibrary& library() const { return *library_; }
  TemplateCompile* inTemplate() const { return template_; }
  void SetTemplate(TemplateCompile* t) { template_ = t; }
  // Nested Fields for any JSON object value (e.g. an array element).
  Fields Sub(const Json* value, std::string path, std::string label);

 private:
  std::shared_ptr<void> RefImpl(std::string_view key, const std::string& section, std::type_index type);
  std::vector<std::shared_ptr<void>> RefListImpl(std::string_view key, const std::string& section,
                                                 std::type_index type);
  int EnumImpl(std::string_view key, const std::vector<std::pair<std::string_view, int>>& names, int fallback);
  bool ReadNumbers(std::string_view key, float* out, size_t count, bool allowSingle);

  ContentLibrary* library_;
  const Json* object_;
  std::string file_;
  std::string path_;
  std::string label_;
  TemplateCompile* template_;
  std::set<std::string> used_;
  bool live_ = true;
};

template <class E>
E Fields::Enum(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> names, E fallback) {
  std::vector<std::pair<std::string_view, int>> ints;
  for (const auto& [n, v] : names) ints.emplace_back(n, static_cast<int>(v));
  return static_cast<E>(EnumImpl(key, ints, static_cast<int>(fallback)));
}

template <class T>
std::shared_ptr<T> Fields::Ref(std::string_view key, const std::string& section) {
  return std::static_pointer_cast<T>(RefImpl(key, section, typeid(T)));
}

template <class T>
std::vector<std::shared_ptr<T>> Fields::RefList(std::string_view key, const std::string& section) {
  std::vector<std::shared_ptr<T>> out;
  for (auto& p : RefListImpl(key, section, typeid(T))) out.push_back(std::static_pointer_cast<T>(p));
  return out;
}

}  // namespace eng::content
