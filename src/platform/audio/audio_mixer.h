#pragma once
// The game's mixer: a tree of groups ("Master" with "SFX" and "Music" under
// it) whose volumes in decibels scale every source routed to them, and named
// exposed parameters bound to group volumes ("MusicVolume", "SfxVolume").
// Loaded as the shared asset "Mixers/mainAudioMixer", so a volume set in one
// scene holds in the next, like the rest of the mixer's state.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class AudioMixer;

// Linear gain of a level in decibels: 0 dB is 1, -20 dB is 0.1; -80 dB and
// below is silence (exactly 0), which is how the volume sliders mute.
float DecibelsToGain(float decibels);
// The inverse, with silence at -80 dB.
float GainToDecibels(float gain);
inline constexpr float kSilentDecibels = -80.f;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  // "Master/SFX"
  const std::string& path() const { return path_; }
  AudioMixerGroup* parent() const { return parent_.get(); }
  AudioMixer* audioMixer() const { return mixer_; }

  float volumeDecibels() const { return volumeDb_; }
  void SetVolumeDecibels(float db) { volumeDb_ = db; }
  // This group's gain times every parent's: what a routed source is scaled by.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  std::string name_, path_;
  std::shared_ptr<AudioMixerGroup> parent_;  // children keep their parents alive
  AudioMixer* mixer_ = nullptr;              // cleared when the mixer goes
  float volumeDb_ = 0;
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }

  // Adds a group under `parent` (null: a root). Names are unique per mixer.
  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, const std::string& parent = {},
                                            float volumeDb = 0);
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
  // Groups whose path contains `subPath` ("SFX", "Master/SFX"), in the
  // order they were added; an exact name match comes first.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Binds an exposed parameter to a group's volume.
  bool ExposeVolume(const std::string& parameter, const std::string& group);
  // Sets or reads an exposed parameter (decibels); false for an unknown name.
  bool SetFloat(const std::string& parameter, float value);
  bool GetFloat(const std::string& parameter, float& value) const;
  bool ClearFloat(const std::string& parameter);  // back to the group's authored level
  std::vector<std::string> exposedParameters() const;

  // The mixer the game ships with, used when its file is missing or broken.
  static std::shared_ptr<AudioMixer> MakeDefault(const std::string& name = "mainAudioMixer");
  // Reads a mixer description (see content/sounds/README.md); null and `error` on failure.
  static std::shared_ptr<AudioMixer> LoadFile(const std::string& path, std::string& error);

 private:
  static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& doc, const std::string& path, std::string& error);
  struct Exposed {
    std::string name;
    std::shared_ptr<AudioMixerGroup> group;
    float authored = 0;
  };
  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

}  // namespace eng
