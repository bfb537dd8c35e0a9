#pragma once
// The engine's audio service: owns the backend (OpenAL or the silent null
// one), keeps the listener and every live source, and once per frame (in the
// render phase, after everything has moved) sends each sounding voice its
// position, pitch and gain. Gain = source volume × one-shot scale × mixer
// group × distance roll-off, computed here for every backend alike.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace eng {

class AudioListener;
class AudioSource;
struct AppOptions;

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // The current runtime's audio system; a bare runtime (a unit test that did
  // not install the engine systems) gets a silent one on first use.
  static AudioSystem& Get();

  AudioBackend& backend() { return *backend_; }
  std::string backendName() const { return backend_->name(); }
  bool silent() const { return backend_->silent(); }

  // One entry per voice that is sounding now (not paused or stopped): what
  // a listener would hear. Tests read this under the null backend.
  struct HeardVoice {
    std::string source;  // the source's object name
    std::string clip;
    float gain = 0;  // final linear gain
    float pitch = 1;
    double time = 0;  // seconds into the clip
    bool oneShot = false;
    bool loop = false;
    bool spatial = false;
  };
  std::vector<HeardVoice> Heard() const;

  AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
  vec3 listenerPosition() const;
  int sourceCount() const { return static_cast<int>(sources_.size()); }

  void Render() override;

  // Used by AudioSource and AudioListener.
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  void Add(AudioListener* listener);
  void Remove(AudioListener* listener);

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  vec3 lastListenerPosition_{0};
  quat lastListenerRotation_{1, 0, 0, 0};
};

// Adds the audio system to the runtime: the silent backend when `headless`,
// else OpenAL Soft, falling back to silence (with one log line) when no
// device opens. Also registers the audio asset loaders (mixers, sound clips).
AudioSystem* InstallAudioSystem(Runtime& runtime, bool headless);

}  // namespace eng
