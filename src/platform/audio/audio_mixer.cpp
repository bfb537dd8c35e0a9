/*
 * Keeps a tree of volume groups and the named parameters that drive them, built either from a JSON
 * description or from built-in defaults. Parameters write straight into a group's decibel level,
 * and EffectiveGain multiplies the levels up the tree when asked, so a change takes effect at the
 * next query. Groups must be added parents first and exist before a parameter is bound to them;
 * both builders follow that order.
 */
#include "platform/audio/audio_mixer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/content/json_nesting.h"

namespace eng {

float DecibelsToGain(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.f;  // also catches NaN
  return std::pow(10.f, decibels / 20.f);
}

float GainToDecibels(float gain) {
  // A gain of 1e-4 is exactly -80 dB (20 * -4). Zero, negative and NaN gains also stop here and
  // never reach the logarithm.
  if (!(gain > 1e-4f)) return kSilentDecibels;
  return std::max(kSilentDecibels, 20.f * std::log10(gain));
}

// Multiplying gains equals adding decibels: a group at -20 dB under a parent at -20 dB gives 0.1 *
// 0.1 = 0.01, or -40 dB. One silent group on the way up makes the whole product 0.
float AudioMixerGroup::EffectiveGain() const {
  float gain = 1;
  for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) gain *= DecibelsToGain(g->volumeDb_);
  return gain;
}

// Groups are shared and may outlive the mixer, so their raw back pointers are cleared here to keep
// them from dangling.
AudioMixer::~AudioMixer() {
  for (auto& g : groups_) g->mixer_ = nullptr;
}

// Returns null for an empty or duplicate name or an unknown parent. Since the parent must already
// exist, the tree cannot form a cycle. The level is stored as given, without the clamp SetFloat
// applies.
std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, const std::string& parent,
                                                      float volumeDb) {
  if (name.empty() || FindGroup(name)) return nullptr;
  std::shared_ptr<AudioMixerGroup> up;
  if (!parent.empty()) {
    up = FindGroup(parent);
    if (!up) return nullptr;
  }
  auto g = std::make_shared<AudioMixerGroup>();
  g->name_ = name;
  g->path_ = up ? up->path_ + "/" + name : name;
  g->parent_ = up;
  g->mixer_ = this;
  g->volumeDb_ = volumeDb;
  groups_.push_back(g);
  return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
  for (const auto& g : groups_)
    if (g->name_ == name) return g;
  return nullptr;
}

// This is a plain substring test on paths, so "Master" also finds "Master/SFX", and an empty
// string matches every group. The comparison with the front entry keeps the exact match from being
// listed twice.
std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  if (auto exact = FindGroup(subPath)) out.push_back(exact);
  for (const auto& g : groups_)
    if (g->path_.find(subPath) != std::string::npos && (out.empty() || out.front() != g)) out.push_back(g);
  return out;
}

// The group's level at this moment becomes what ClearFloat restores, so bind before changing the
// volume. Binding an existing parameter again replaces both its group and that saved level.
bool AudioMixer::ExposeVolume(const std::string& parameter, const std::string& group) {
  auto g = FindGroup(group);
  if (!g || parameter.empty()) return false;
  for (auto& e : exposed_)
    if (e.name == parameter) {
      e.group = g;
      e.authored = g->volumeDb_;
      return true;
    }
  exposed_.push_back({parameter, g, g->volumeDb_});
  return true;
}

// NaN is tested separately because std::clamp would pass it through. Other values are limited: 35
// becomes 20 and -100 becomes -80.
bool AudioMixer::SetFloat(const std::string& parameter, float value) {
  for (auto& e : exposed_)
    if (e.name == parameter) {
      // A mixer fader runs from -80 dB to +20 dB; NaN from a bad slider is silence.
      e.group->volumeDb_ = std::isnan(value) ? kSilentDecibels : std::clamp(value, kSilentDecibels, 20.f);
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
  for (const auto& e : exposed_)
    if (e.name == parameter) {
      value = e.group->volumeDb_;
      return true;
    }
  return false;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
  for (auto& e : exposed_)
    if (e.name == parameter) {
      e.group->volumeDb_ = e.authored;
      return true;
    }
  return false;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
  std::vector<std::string> names;
  for (const auto& e : exposed_) names.push_back(e.name);
  return names;
}

std::shared_ptr<AudioMixer> AudioMixer::MakeDefault(const std::string& name) {
  auto m = std::make_shared<AudioMixer>(name);
  m->AddGroup("Master");
  m->AddGroup("SFX", "Master");
  m->AddGroup("Music", "Master");
  m->ExposeVolume("MusicVolume", "Music");
  m->ExposeVolume("SfxVolume", "SFX");
  return m;
}

std::shared_ptr<AudioMixer> AudioMixer::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the mixer file";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (content::JsonNesting deep = content::JsonNestingProblem(text.str())) {
    error = path + ": " + deep.ToString();
    return nullptr;
  }
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": not valid JSON";
    return nullptr;
  }
  // Parsing reports bad syntax without throwing, but reading a present key of the wrong type
  // throws, for example "volume": "loud". The catch turns that into an error text.
  try {
    return FromJson(doc, path, error);
  } catch (const nlohmann::json::exception& e) {
    error = path + ": wrong kind of value (" + e.what() + ")";
    return nullptr;
  }
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& doc, const std::string& path,
                                                 std::string& error) {
  auto m = std::make_shared<AudioMixer>(doc.value("name", std::string("mixer")));
  const auto& groups = doc.value("groups", nlohmann::json::array());
  if (!groups.is_array() || groups.empty()) {
    error = path + ": \"groups\" must be a non-empty list";
    return nullptr;
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    // The checks run in this order because indexing a const JSON object with a missing key is
    // undefined behaviour.
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
      error = path + ": groups[" + std::to_string(i) + "] needs a \"name\"";
      return nullptr;
    }
    std::string name = g["name"], parent = g.value("parent", std::string());
    float volume = g.value("volume", 0.f);
    if (!m->AddGroup(name, parent, volume)) {
      error = path + ": groups[" + std::to_string(i) + "] \"" + name + "\": duplicate name or unknown parent \"" +
              parent + "\" (parents come first)";
      return nullptr;
    }
  }
  const auto& exposed = doc.value("exposedParameters", nlohmann::json::array());
  for (size_t i = 0; i < exposed.size(); ++i) {
    const auto& e = exposed[i];
    std::string name = e.is_object() ? e.value("name", std::string()) : std::string();
    std::string group = e.is_object() ? e.value("group", std::string()) : std::string();
    if (!m->ExposeVolume(name, group)) {
      error = path + ": exposedParameters[" + std::to_string(i) + "]: needs a \"name\" and an existing \"group\"";
      return nullptr;
    }
  }
  return m;
}

}  // namespace eng
