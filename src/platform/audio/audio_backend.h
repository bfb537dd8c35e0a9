#pragma once
// The seam between the engine's audio (sources, listener, mixer) and what
// makes sound. A backend plays voices: one clip each, with a final gain and
// pitch, optionally placed in the world. Everything game-facing (volume
// times mixer times distance roll-off) is worked out by the AudioSystem
// before it reaches a backend, so the null backend and OpenAL agree on what
// is heard. Backends are used from the main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace eng {

class AudioClip;

using VoiceId = uint32_t;  // 0 is "no voice"

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceParams {
  float gain = 1;        // final linear gain, 0..
  float pitch = 1;       // playback rate, > 0
  bool spatial = false;  // placed at `position`; else centred on the listener
  vec3 position{0};      // world position (game axes: Y up, Z forward)
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string name() const = 0;
  // True for a backend that makes no sound (headless, tests, no device).
  virtual bool silent() const = 0;

  // 0 when no more voices can be made.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;

  // Starts `clip` at `offset` seconds, replacing whatever the voice played.
  virtual void Play(VoiceId voice, std::shared_ptr<AudioClip> clip, double offset, bool loop,
                    const VoiceParams& params) = 0;
  virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Seek(VoiceId voice, double seconds) = 0;

  virtual VoiceState State(VoiceId voice) const = 0;
  virtual double Time(VoiceId voice) const = 0;  // seconds into the clip
  // Seconds between the voice's mixed position and the speaker (device
  // buffering); 0 where unknown.
  virtual double OutputLatency(VoiceId /*voice*/) const { return 0; }

  // The listener's pose in world space.
  virtual void SetListener(vec3 position, quat rotation) = 0;
  // Once per frame with the real (unscaled) frame time: audio keeps going
  // when the game's time scale is 0.
  virtual void Update(float realDeltaTime) = 0;
};

// The backend that makes no sound but keeps play state, position and time
// exactly (time advances by frame time × pitch), for --headless and tests.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

// OpenAL Soft on the default output device; null with `error` filled when
// no device can be opened.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error);

}  // namespace eng
