// The silent backend: a clock per voice instead of a sound card. Time runs
// at the voice's pitch, wraps for loops and stops at the end otherwise, the
// way a real device would play the clip.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

namespace eng {
namespace {

// Voices are plain records in a map, and time advances only in Update. An id that is not in the
// map is harmless: actions do nothing, State answers Stopped and Time answers 0.
class NullAudioBackend final : public AudioBackend {
 public:
  std::string name() const override { return "null"; }
  bool silent() const override { return true; }

  VoiceId CreateVoice() override {
    // Ids count up from 1, because AudioSource reads 0 as having no voice.
    VoiceId id = next_++;
    voices_[id] = Voice{};
    return id;
  }
  void DestroyVoice(VoiceId voice) override { voices_.erase(voice); }

  void Play(VoiceId voice, std::shared_ptr<AudioClip> clip, double offset, bool loop,
            const VoiceParams& params) override {
    Voice* v = Find(voice);
    if (!v) return;
    v->clip = std::move(clip);
    v->loop = loop;
    v->params = params;
    v->time = 0;
    // A null or zero-length clip leaves the voice stopped, which also keeps SeekTo from using a
    // null clip.
    v->state = v->clip && v->clip->length() > 0 ? VoiceState::Playing : VoiceState::Stopped;
    if (v->state == VoiceState::Playing) SeekTo(*v, offset);
  }
  void SetParams(VoiceId voice, const VoiceParams& params) override {
    if (Voice* v = Find(voice)) v->params = params;
  }
  void SetLoop(VoiceId voice, bool loop) override {
    if (Voice* v = Find(voice)) v->loop = loop;
  }
  void Pause(VoiceId voice) override {
    // Only a playing voice can pause and only a paused one can resume, so UnPause cannot restart a
    // finished sound.
    if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
  }
  void Resume(VoiceId voice) override {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
  }
  void Stop(VoiceId voice) override {
    if (Voice* v = Find(voice)) {
      v->state = VoiceState::Stopped;
      v->time = 0;
    }
  }
  void Seek(VoiceId voice, double seconds) override {
    // A voice that was created but never played has no clip to measure against.
    if (Voice* v = Find(voice); v && v->clip) SeekTo(*v, seconds);
  }
  VoiceState State(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? VoiceState::Stopped : it->second.state;
  }
  double Time(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.time;
  }
  void SetListener(vec3, quat) override {}

  void Update(float dt) override {
    for (auto& [id, v] : voices_) {
      if (v.state != VoiceState::Playing || !v.clip) continue;
      const double length = v.clip->length();
      // At pitch 2, a frame of 0.5 s moves the clip on by 1 s. A negative pitch holds it still.
      v.time += double(dt) * std::max(0.f, v.params.pitch);
      if (v.time >= length) {
        if (v.loop && length > 0) {
          // The remainder copes with a step longer than the clip: 4.5 s into a 2 s loop becomes
          // 0.5 s.
          v.time = std::fmod(v.time, length);
        } else {
          v.state = VoiceState::Stopped;
          v.time = 0;
        }
      }
    }
  }

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    VoiceParams params;
    VoiceState state = VoiceState::Stopped;
    double time = 0;
    bool loop = false;
  };
  Voice* Find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
  }
  // Stops one sample frame short of the end, so a seek past it leaves the voice playing until the
  // next Update with time to add. A 2 s clip at 10 frames per second is capped at 1.9 s. The inner
  // limits prevent a division by zero and an upper bound below 0.
  static void SeekTo(Voice& v, double seconds) {
    const double length = v.clip->length();
    v.time = std::clamp(seconds, 0.0, std::max(0.0, length - 1.0 / std::max(1, v.clip->frequency())));
  }

  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace eng
