/*
 * Reads typed values out of one JSON object and turns mistakes in the content into located errors.
 * The typed readers go through Get, which finds the value and marks the key as asked for; a value
 * of the wrong kind is reported to the library and the caller gets its fallback. When a Fields is
 * destroyed it reports the keys nobody asked for, so misspelt names surface. Nested objects get
 * Fields of their own, which carry on the file, the path and the template being compiled. The JSON
 * document must outlive them, as they keep only pointers into it.
 */
#include "platform/content/fields.h"

#include <cmath>

#include "platform/content/content_library.h"
#include "platform/content/content_template.h"

namespace eng::content {

const char* JsonTypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

// The object may be null: the Fields then reads as empty, so lookups give their fallbacks. A value
// of another type is reported once here and then treated the same way.
Fields::Fields(ContentLibrary& library, const Json* object, std::string file, std::string path, std::string label,
               TemplateCompile* inTemplate)
    : library_(&library),
      object_(object),
      file_(std::move(file)),
      path_(std::move(path)),
      label_(std::move(label)),
      template_(inTemplate) {
  if (object_ && !object_->is_object()) {
    library_->AddError(file_, path_, "expected an object for " + label_ + ", got " + JsonTypeName(*object_));
    object_ = nullptr;
  }
}

Fields::Fields(Fields&& o) noexcept
    : library_(o.library_),
      object_(o.object_),
      file_(std::move(o.file_)),
      path_(std::move(o.path_)),
      label_(std::move(o.label_)),
      template_(o.template_),
      used_(std::move(o.used_)),
      live_(o.live_) {
  // Passes on the duty to report unknown keys. Otherwise the source, which has given up used_ but
  // still has object_, would report fields that were in fact read.
  o.live_ = false;
}

// Content with "intensity" and a misspelt "rnage" has the second reported here, since no reader
// asked for it. A reader that returns early leaves its remaining keys to be reported too, so read
// the keys before returning.
Fields::~Fields() {
  if (!live_ || !object_) return;
  for (auto it = object_->begin(); it != object_->end(); ++it)
    if (!used_.count(it.key()))
      library_->AddError(file_, JoinPath(path_, it.key()), "unknown field '" + it.key() + "' of " + label_);
}

// A null value counts as absent, as in Get. Asking does not mark the key as used, so a reader must
// still read it afterwards.
bool Fields::Has(std::string_view key) const {
  if (!object_) return false;
  auto it = object_->find(std::string(key));
  return it != object_->end() && !it->is_null();
}

bool Fields::Require(std::string_view key) {
  if (Has(key)) return true;
  Error("missing field '" + std::string(key) + "' of " + label_);
  // Marked so that a key present with a null value is not reported a second time as unknown.
  used_.insert(std::string(key));
  return false;
}

std::vector<std::string> Fields::Keys() const {
  std::vector<std::string> out;
  if (object_)
    for (auto it = object_->begin(); it != object_->end(); ++it) out.push_back(it.key());
  return out;
}

const Json* Fields::Get(std::string_view key) {
  if (!object_) return nullptr;
  std::string k(key);
  // Marked before the lookup and whatever the value is, so a key of the wrong type gets its type
  // error only, not an unknown-field error too.
  used_.insert(k);
  auto it = object_->find(k);
  if (it == object_->end() || it->is_null()) return nullptr;
  return &*it;
}

// Unlike Get, this leaves the key unmarked and returns a pointer to a JSON null rather than
// nullptr, so callers must test for null themselves.
const Json* Fields::Peek(std::string_view key) const {
  if (!object_) return nullptr;
  auto it = object_->find(std::string(key));
  return it == object_->end() ? nullptr : &*it;
}

std::string Fields::PathOf(std::string_view key) const { return JoinPath(path_, std::string(key)); }

void Fields::Error(std::string_view key, const std::string& message) {
  library_->AddError(file_, PathOf(key), message);
}
void Fields::Error(const std::string& message) { library_->AddError(file_, path_, message); }

namespace {
std::string Expected(const std::string& what, const Json& got) {
  return "expected " + what + ", got " + JsonTypeName(got);
}
}  // namespace

float Fields::Float(std::string_view key, float fallback) {
  const Json* v = Get(key);
  if (!v) return fallback;
  if (!v->is_number()) {
    Error(key, Expected("a number", *v));
    return fallback;
  }
  float f = v->get<float>();
  // A JSON number such as 1e300 fits a double but becomes infinity as a float.
  if (!std::isfinite(f)) {
    Error(key, "the number is out of range");
    return fallback;
  }
  return f;
}

int Fields::Int(std::string_view key, int fallback) {
  const Json* v = Get(key);
  if (!v) return fallback;
  if (!v->is_number()) {
    Error(key, Expected("a whole number", *v));
    return fallback;
  }
  // Goes through double so that 3.0 is accepted as 3 while 3.5 is reported. The range is checked
  // before the cast, which would be undefined beyond int; the limit is symmetric, so -2147483648
  // is refused.
  double d = v->get<double>();
  if (d != std::floor(d) || std::fabs(d) > 2147483647.0) {
    Error(key, "expected a whole number, got " + v->dump());
    return fallback;
  }
  return static_cast<int>(d);
}

bool Fields::Bool(std::string_view key, bool fallback) {
  const Json* v = Get(key);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    Error(key, Expected("true or false", *v));
    return fallback;
  }
  return v->get<bool>();
}

std::string Fields::String(std::string_view key, std::string fallback) {
  const Json* v = Get(key);
  if (!v) return fallback;
  if (!v->is_string()) {
    Error(key, Expected("a string", *v));
    return fallback;
  }
  return v->get<std::string>();
}

// Returns false both for an absent key and for a reported mistake. By then out may be partly
// filled, as with [1, 2, "x"], so callers use it only on true.
bool Fields::ReadNumbers(std::string_view key, float* out, size_t count, bool allowSingle) {
  const Json* v = Get(key);
  if (!v) return false;
  if (allowSingle && v->is_number()) {
    for (size_t i = 0; i < count; ++i) out[i] = v->get<float>();
    return true;
  }
  if (!v->is_array() || v->size() != count) {
    Error(key, Expected(count == 2   ? "an array of 2 numbers"
                        : count == 3 ? "an array of 3 numbers"
                                     : "an array of numbers",
                        *v) +
                   (v->is_array() ? " of " + std::to_string(v->size()) : ""));
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!(*v)[i].is_number()) {
      library_->AddError(file_, JoinPath(PathOf(key), i), Expected("a number", (*v)[i]));
      return false;
    }
    out[i] = (*v)[i].get<float>();
  }
  return true;
}

vec2 Fields::Vec2(std::string_view key, vec2 fallback) {
  float n[2];
  return ReadNumbers(key, n, 2, false) ? vec2(n[0], n[1]) : fallback;
}

vec3 Fields::Vec3(std::string_view key, vec3 fallback) {
  float n[3];
  return ReadNumbers(key, n, 3, false) ? vec3(n[0], n[1], n[2]) : fallback;
}

// A single number scales evenly: 2 gives (2, 2, 2).
vec3 Fields::Scale(std::string_view key, vec3 fallback) {
  float n[3];
  return ReadNumbers(key, n, 3, true) ? vec3(n[0], n[1], n[2]) : fallback;
}

quat Fields::Rotation(std::string_view key, quat fallback) {
  float n[3];
  return ReadNumbers(key, n, 3, false) ? EulerToQuat({n[0], n[1], n[2]}) : fallback;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Takes hex text or an array of 3 or 4 numbers; without an alpha it stays at 1. One bad channel
// discards the whole colour in favour of the fallback.
vec4 Fields::Color(std::string_view key, vec4 fallback) {
  const Json* v = Get(key);
  if (!v) return fallback;
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      vec4 c(1);
      bool good = true;
      // Here i steps over the digit pairs after the # and i / 2 is the channel. "#ff8000" gives
      // 255, 128 and 0, each divided by 255: about (1, 0.502, 0, 1).
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0)
          good = false;
        else
          c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.f;
      }
      if (good) return c;
    }
    Error(key, "expected a colour as \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    return fallback;
  }
  if (!v->is_array() || (v->size() != 3 && v->size() != 4)) {
    Error(key, Expected("a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")", *v));
    return fallback;
  }
  vec4 c(1);
  for (size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (!e.is_number()) {
      library_->AddError(file_, JoinPath(PathOf(key), i), Expected("a number", e));
      return fallback;
    }
    float f = e.get<float>();
    if (f < 0.f || f > 1.f) {
      library_->AddError(file_, JoinPath(PathOf(key), i), "colour channels are 0..1, got " + e.dump());
      return fallback;
    }
    c[static_cast<int>(i)] = f;
  }
  return c;
}

// Bad entries are reported and skipped, so the result can be shorter than the array. An absent key
// and a wrong type both give an empty list.
std::vector<float> Fields::FloatList(std::string_view key) {
  std::vector<float> out;
  const Json* v = Get(key);
  if (!v) return out;
  if (!v->is_array()) {
    Error(key, Expected("an array of numbers", *v));
    return out;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_number()) {
      library_->AddError(file_, JoinPath(PathOf(key), i), Expected("a number", (*v)[i]));
      continue;
    }
    out.push_back((*v)[i].get<float>());
  }
  return out;
}

std::vector<std::string> Fields::StringList(std::string_view key) {
  std::vector<std::string> out;
  const Json* v = Get(key);
  if (!v) return out;
  if (!v->is_array()) {
    Error(key, Expected("an array of strings", *v));
    return out;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_string()) {
      library_->AddError(file_, JoinPath(PathOf(key), i), Expected("a string", (*v)[i]));
      continue;
    }
    out.push_back((*v)[i].get<std::string>());
  }
  return out;
}

int Fields::EnumImpl(std::string_view key, const std::vector<std::pair<std::string_view, int>>& names, int fallback) {
  const Json* v = Get(key);
  if (!v) return fallback;
  std::string choices;
  for (const auto& [n, i] : names) choices += (choices.empty() ? "" : ", ") + std::string(n);
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    for (const auto& [n, i] : names)
      if (n == s) return i;
    Error(key, "unknown value \"" + s + "\"; expected one of " + choices);
    return fallback;
  }
  // A whole number is accepted if it equals the value of a listed name, so numbers outside the
  // list cannot reach the enum.
  if (v->is_number_integer()) {
    int n = v->get<int>();
    for (const auto& [name, i] : names)
      if (i == n) return i;
    Error(key, "unknown value " + v->dump() + "; expected one of " + choices);
    return fallback;
  }
  Error(key, Expected("a name (" + choices + ")", *v));
  return fallback;
}

std::shared_ptr<void> Fields::RefImpl(std::string_view key, const std::string& section, std::type_index type) {
  const Json* v = Get(key);
  if (!v) return nullptr;
  if (!v->is_string()) {
    Error(key, Expected("a name", *v));
    return nullptr;
  }
  std::string name = v->get<std::string>();
  // An empty name means no reference and is not an error.
  if (name.empty()) return nullptr;
  return library_->Resolve(section, name, type, file_, PathOf(key));
}

std::vector<std::shared_ptr<void>> Fields::RefListImpl(std::string_view key, const std::string& section,
                                                       std::type_index type) {
  std::vector<std::shared_ptr<void>> out;
  const Json* v = Get(key);
  if (!v) return out;
  if (!v->is_array()) {
    Error(key, Expected("an array of names", *v));
    return out;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    std::string elementPath = JoinPath(PathOf(key), i);
    if (!e.is_string()) {
      library_->AddError(file_, elementPath, Expected("a name", e));
      continue;
    }
    // A name that does not resolve is left out, so positions in the result may differ from those
    // in the content.
    if (auto p = library_->Resolve(section, e.get<std::string>(), type, file_, elementPath))
      out.push_back(std::move(p));
  }
  return out;
}

NodeRef Fields::Node(std::string_view key) {
  const Json* v = Get(key);
  if (!v) return {};
  if (!v->is_string()) {
    Error(key, Expected("a child path", *v));
    return {};
  }
  if (!template_) {
    Error(key, "child paths can only be used inside a template");
    return {};
  }
  // The node may be declared later in the tree, so the path is only recorded here and is checked
  // in ResolveRefs once the nodes are known.
  return template_->Refer(v->get<std::string>(), file_, PathOf(key));
}

std::vector<NodeRef> Fields::NodeList(std::string_view key) {
  std::vector<NodeRef> out;
  const Json* v = Get(key);
  if (!v) return out;
  if (!v->is_array()) {
    Error(key, Expected("an array of child paths", *v));
    return out;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    std::string elementPath = JoinPath(PathOf(key), i);
    if (!e.is_string()) {
      library_->AddError(file_, elementPath, Expected("a child path", e));
      continue;
    }
    if (!template_) {
      library_->AddError(file_, elementPath, "child paths can only be used inside a template");
      continue;
    }
    out.push_back(template_->Refer(e.get<std::string>(), file_, elementPath));
  }
  return out;
}

// An absent key gives a Fields without an object and no error, so callers test valid() or simply
// read the fallbacks. A value of another type is reported by the constructor.
Fields Fields::Object(std::string_view key, std::string label) {
  const Json* v = Get(key);
  return Fields(*library_, v, file_, PathOf(key), std::move(label), template_);
}

std::vector<Fields> Fields::Objects(std::string_view key, const std::string& label) {
  std::vector<Fields> out;
  const Json* v = Get(key);
  if (!v) return out;
  if (!v->is_array()) {
    Error(key, Expected("an array", *v));
    return out;
  }
  // An element that is not an object still gets an entry, reported and invalid, so indices match
  // the array and the caller has to test valid().
  for (size_t i = 0; i < v->size(); ++i)
    out.emplace_back(*library_, &(*v)[i], file_, JoinPath(PathOf(key), i), label, template_);
  return out;
}

// For a value the caller has already found: the full path comes from the caller, and no key of
// this object is marked as used.
Fields Fields::Sub(const Json* value, std::string path, std::string label) {
  return Fields(*library_, value, file_, std::move(path), std::move(label), template_);
}

}  // namespace eng::content
