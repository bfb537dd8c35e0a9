#pragma once
// A sound emitter on a scene object. It plays its clip (looping or once) and
// any number of overlapping one-shots, at its object's position when 3D,
// scaled by its volume, its mixer group and the distance to the listener.
//
// Settings may be made before the object's creation has run (in a scene
// builder or template); a Play() made then starts when the source comes
// alive. Disabling the source or its object stops it; destroying it frees
// its voices. Volume, pitch and position are sent to the output once per
// frame; a pitch that changes every frame glides, it does not click.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"

namespace eng {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

enum class AudioRolloffMode {
  Logarithmic,  // minDistance / distance, held at its maxDistance level beyond
  Linear,       // full at minDistance, silent at maxDistance
};

// Gain of a 3D sound `distance` metres from the listener (1 inside minDistance).
float DistanceRolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

class AudioSource final : public Component {
 public:
  ~AudioSource() override;

  // --- settings ---
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops what the source was playing (not its one-shots).
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // playback rate, 0.01..8; 1 is the clip's own
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  // Plays the clip each time the source becomes active (default true).
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // 0 = 2D (no panning or distance), 1 = fully 3D.
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  float minDistance() const { return minDistance_; }  // metres
  void SetMinDistance(float metres);
  float maxDistance() const { return maxDistance_; }  // metres
  void SetMaxDistance(float metres);
  AudioRolloffMode rolloffMode() const { return rolloff_; }
  void SetRolloffMode(AudioRolloffMode mode) { rolloff_ = mode; }
  // The mixer group whose volume scales this source; none: unscaled.
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

  // --- playback ---
  // Starts the clip from the beginning (or from a time set while stopped).
  void Play();
  // Plays `clip` once on top of anything playing; does not touch clip() or time().
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
  void Pause();  // the clip and its one-shots
  void UnPause();
  void Stop();  // the clip and its one-shots
  // True while the clip or any one-shot is sounding (false when paused).
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  // What leaves this source now for a voice at full volumeScale: volume ×
  // mixer group × distance roll-off (0 when muted).
  float audibleGain() const;
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
  // Seconds the output device holds mixed sound before it is heard (0 when
  // unknown or silent): time() minus this is what the speaker plays now.
  double outputLatency() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    VoiceId voice;
    std::shared_ptr<AudioClip> clip;
    float volumeScale;
  };
  AudioSystem* System();
  VoiceParams Params(float volumeScale) const;
  void StartClip(double offset);
  void ReleaseVoices();
  void SystemGone() {
    system_ = nullptr;
    main_ = 0;
    oneShots_.clear();
  }

  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> group_;
  float volume_ = 1, pitch_ = 1, spatialBlend_ = 0, minDistance_ = 1, maxDistance_ = 500;
  AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;
  bool loop_ = false, mute_ = false, playOnAwake_ = true;
  bool pendingPlay_ = false;  // Play() before creation ran
  double pendingTime_ = 0;    // time set while stopped
  AudioSystem* system_ = nullptr;
  VoiceId main_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
