/*
 * Holds the process-wide shader table, global keywords and property-name ids, and the materials
 * built on them. A material stores its values in a short list keyed by property id: setters go
 * through Ensure, which raises the material's version, and getters through Find. Global keywords
 * carry a version of their own, so a reader can compare numbers to notice a change instead of
 * comparing contents.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/render/builtin_shaders.h"

namespace eng {
namespace {

struct ShaderRegistry {
  std::map<std::string, std::shared_ptr<Shader>> shaders;
  bool builtinsLoaded = false;
};
// Built-ins load on first access. The flag lives inside the registry, so assigning an empty
// registry makes the next call load them again.
ShaderRegistry& Registry() {
  static ShaderRegistry r;
  if (!r.builtinsLoaded) {
    r.builtinsLoaded = true;
    for (ShaderDesc& d : BuiltinShaderDescs()) {
      // Copied out first, because the move on the next line leaves d.name unspecified.
      std::string name = d.name;
      r.shaders[name] = std::make_shared<Shader>(std::move(d));
    }
  }
  return r;
}

struct KeywordState {
  std::set<std::string> enabled;
  uint64_t version = 1;
};
KeywordState& Keywords() {
  static KeywordState k;
  return k;
}

// Both directions of the name/id mapping. The reset below leaves it alone, so ids already stored
// in materials keep their meaning.
struct PropertyIds {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
// Initialising this constant is what registers the reset; its value is not used.
[[maybe_unused]] const bool kResetRegistered = ProcessState::AddReset("shader registry and keywords", [] {
  Registry() = ShaderRegistry{};
  // A new version, not 1: materials compare it to what they last saw.
  const uint64_t version = Keywords().version + 1;
  Keywords() = KeywordState{};
  Keywords().version = version;
});

PropertyIds& Ids() {
  static PropertyIds p;
  return p;
}

// Shaders and materials draw from this one counter, which starts at 1.
uint32_t NextId() {
  static std::atomic<uint32_t> next{1};
  return next++;
}

}  // namespace

Shader::Shader(ShaderDesc desc) : desc_(std::move(desc)), id_(NextId()) {}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  auto& r = Registry();
  auto it = r.shaders.find(name);
  if (it == r.shaders.end()) {
    Log::Error("there is no shader named '" + name + "'");
    return nullptr;
  }
  return it->second;
}

// Replacing a name affects later lookups only; materials already holding the old shader keep it
// through their shared pointer.
std::shared_ptr<Shader> Shader::Register(ShaderDesc desc) {
  std::string name = desc.name;
  auto s = std::make_shared<Shader>(std::move(desc));
  Registry().shaders[name] = s;
  return s;
}

void Shader::EnableKeyword(const std::string& k) {
  // The version moves only when the set really changes, so enabling a keyword twice raises it
  // once.
  if (Keywords().enabled.insert(k).second) ++Keywords().version;
}
void Shader::DisableKeyword(const std::string& k) {
  if (Keywords().enabled.erase(k)) ++Keywords().version;
}
bool Shader::IsKeywordEnabled(const std::string& k) { return Keywords().enabled.count(k) > 0; }
uint64_t Shader::globalKeywordsVersion() { return Keywords().version; }
std::vector<std::string> Shader::enabledGlobalKeywords() {
  return {Keywords().enabled.begin(), Keywords().enabled.end()};
}

// Ids are dense indices into names: the first name gets 0, the next 1. Asking about an unknown
// name also adds it, so even a getter such as GetFloat can grow the table.
int Shader::PropertyToID(const std::string& name) {
  auto& p = Ids();
  auto it = p.ids.find(name);
  if (it != p.ids.end()) return it->second;
  int id = static_cast<int>(p.names.size());
  p.ids.emplace(name, id);
  p.names.push_back(name);
  return id;
}

// The result refers into names, so don't hold it across a PropertyToID call that may add a name.
// The static empty string gives bad ids something valid to refer to.
const std::string& Shader::IDToProperty(int id) {
  static const std::string empty;
  auto& p = Ids();
  return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[id] : empty;
}

// A null shader falls back to "Standard", since the code below dereferences shader_.
Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)), id_(NextId()) {
  if (!shader_) shader_ = Shader::Find("Standard");
  for (const auto& [n, c] : shader_->desc().colorDefaults)
    Ensure(Shader::PropertyToID(n), PropertyType::Color).value = c;
  for (const auto& [n, f] : shader_->desc().floatDefaults)
    Ensure(Shader::PropertyToID(n), PropertyType::Float).value = vec4(f);
}

// Textures are shared with the source, not duplicated. The copy gets its own id, and its version
// starts again at 1.
Material::Material(const Material& o)
    : name(o.name + " (Instance)"),
      renderQueueOverride(o.renderQueueOverride),
      shader_(o.shader_),
      props_(o.props_),
      keywords_(o.keywords_),
      id_(NextId()) {}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
  auto shader = Shader::Find(shaderName);
  if (!shader) shader = Shader::Find("Standard");
  auto m = std::make_shared<Material>(shader);
  // The requested name is kept even when the shader fell back to "Standard".
  m->name = shaderName;
  return m;
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName, vec4 color) {
  auto m = Create(shaderName);
  m->SetColor(color);
  return m;
}

// Null is ignored. Existing properties stay as they are, and the new shader's defaults are not
// applied.
void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  shader_ = std::move(shader);
  ++version_;
}

Material::Property* Material::Find(int id) {
  for (auto& p : props_)
    if (p.id == id) return &p;
  return nullptr;
}
const Material::Property* Material::Find(int id) const {
  for (const auto& p : props_)
    if (p.id == id) return &p;
  return nullptr;
}
// Raises the version even if the caller then writes the same value. Use the returned reference at
// once: adding another property may move the list's storage.
Material::Property& Material::Ensure(int id, PropertyType type) {
  ++version_;
  if (Property* p = Find(id)) {
    p->type = type;
    return *p;
  }
  props_.push_back(Property{id, type, vec4(0), nullptr});
  return props_.back();
}

void Material::SetColor(const std::string& prop, vec4 c) {
  Ensure(Shader::PropertyToID(prop), PropertyType::Color).value = c;
}
void Material::SetFloat(const std::string& prop, float v) {
  // Fills all four components with v; GetFloat reads back x.
  Ensure(Shader::PropertyToID(prop), PropertyType::Float).value = vec4(v);
}
void Material::SetVector(const std::string& prop, vec4 v) {
  Ensure(Shader::PropertyToID(prop), PropertyType::Vector).value = v;
}
void Material::SetTexture(const std::string& prop, std::shared_ptr<Texture> t) {
  Ensure(Shader::PropertyToID(prop), PropertyType::Texture).texture = std::move(t);
}

// The stored type is not checked, so a property set as a float of 0.5 reads here as 0.5 in every
// component.
vec4 Material::GetColor(const std::string& prop) const {
  const Property* p = Find(Shader::PropertyToID(prop));
  return p ? p->value : vec4(1);
}
float Material::GetFloat(const std::string& prop) const {
  const Property* p = Find(Shader::PropertyToID(prop));
  return p ? p->value.x : 0.f;
}
vec4 Material::GetVector(const std::string& prop) const {
  const Property* p = Find(Shader::PropertyToID(prop));
  return p ? p->value : vec4(0);
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& prop) const {
  const Property* p = Find(Shader::PropertyToID(prop));
  return p ? p->texture : nullptr;
}
bool Material::HasProperty(const std::string& prop) const { return Find(Shader::PropertyToID(prop)) != nullptr; }

void Material::EnableKeyword(const std::string& k) {
  if (std::find(keywords_.begin(), keywords_.end(), k) == keywords_.end()) {
    keywords_.push_back(k);
    ++version_;
  }
}
void Material::DisableKeyword(const std::string& k) {
  auto it = std::find(keywords_.begin(), keywords_.end(), k);
  if (it != keywords_.end()) {
    keywords_.erase(it);
    ++version_;
  }
}
bool Material::IsKeywordEnabled(const std::string& k) const {
  return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

}  // namespace eng
