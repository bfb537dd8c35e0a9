/*
 * Turns play, pause and seek requests into calls on backend voices. A source joins the AudioSystem
 * when it first needs it, and from then on holds one main voice, reused from clip to clip, plus a
 * list of one-shot voices made per call. A Play or SetTime that comes too early waits in
 * pendingPlay_ and pendingTime_ until OnEnable or Play uses it up. Params works out the gain
 * afresh, both when a voice starts and when AudioSystem::Render updates it.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace eng {

// A source rarely needs more; past this the oldest one-shot gives way, so a
// spammed button cannot exhaust the device's voices.
constexpr size_t kMaxOneShotsPerSource = 12;

// With minDistance 2 and maxDistance 10, a listener 6 metres away gets 1 - 4/8 = 0.5 from Linear
// and 2/6, about 0.33, from the other curve, which levels out at 2/10 = 0.2.
float DistanceRolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
  minDistance = std::max(minDistance, 1e-4f);
  maxDistance = std::max(maxDistance, minDistance);
  // Written as a negation so that a NaN distance also ends here, at full gain.
  if (!(distance > minDistance)) return 1.f;
  if (mode == AudioRolloffMode::Linear) {
    // This also covers maxDistance equal to minDistance, which would otherwise divide by zero
    // below.
    if (distance >= maxDistance) return 0.f;
    return 1.f - (distance - minDistance) / (maxDistance - minDistance);
  }
  return minDistance / std::min(distance, maxDistance);
}

AudioSource::~AudioSource() {
  if (system_) ReleaseVoices();
}

// Registers on first use. The const methods test system_ directly instead, so merely asking about
// a source never registers it.
AudioSystem* AudioSource::System() {
  if (!system_) {
    system_ = &AudioSystem::Get();
    system_->Add(this);
  }
  return system_;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // A start time set for the old clip means nothing in the new one.
  pendingTime_ = 0;
  if (main_ && system_) system_->backend().Stop(main_);
}

// NaN is tested first because std::clamp would let it through.
void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f); }
void AudioSource::SetPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1.f : std::clamp(pitch, 0.01f, 8.f); }
void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::isnan(blend) ? 0.f : std::clamp(blend, 0.f, 1.f);
}
// The order of the arguments matters: with 0 first, std::max turns NaN into 0.
void AudioSource::SetMinDistance(float metres) { minDistance_ = std::max(0.f, metres); }
void AudioSource::SetMaxDistance(float metres) { maxDistance_ = std::max(0.f, metres); }

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  // Params does not carry the loop flag, so a voice already playing has to be told here.
  if (main_ && system_) system_->backend().SetLoop(main_, loop);
}

float AudioSource::audibleGain() const {
  if (mute_) return 0.f;
  float gain = volume_;
  if (group_) gain *= group_->EffectiveGain();
  if (spatialBlend_ > 0) {
    vec3 listener = system_ ? system_->listenerPosition() : AudioSystem::Get().listenerPosition();
    float d = glm::length(transform()->position() - listener);
    // The blend moves the factor from 1 towards the roll-off: a blend of 0.5 and a roll-off of 0.2
    // give 1 + 0.5 * (0.2 - 1) = 0.6.
    gain *= 1.f + spatialBlend_ * (DistanceRolloff(rolloff_, d, minDistance_, maxDistance_) - 1.f);
  }
  return gain;
}

VoiceParams AudioSource::Params(float volumeScale) const {
  VoiceParams p;
  p.gain = audibleGain() * std::max(0.f, volumeScale);
  p.pitch = pitch_;
  // A partly 3D source gets the blended loudness above but full panning;
  // a halfway pan has no equivalent in OpenAL.
  p.spatial = spatialBlend_ > 0;
  p.position = transform()->position();
  return p;
}

void AudioSource::StartClip(double offset) {
  AudioBackend& backend = System()->backend();
  // Playing with no clip still silences whatever the main voice was doing.
  if (!clip_) {
    if (main_) backend.Stop(main_);
    return;
  }
  if (!main_) main_ = backend.CreateVoice();
  if (!main_) return;  // out of voices: stay silent rather than steal one
  backend.Play(main_, clip_, offset, loop_, Params(1.f));
}

void AudioSource::Play() {
  if (!awoken()) {  // still being built: play when it comes alive
    pendingPlay_ = true;
    return;
  }
  // Unlike a Play() before creation, one on a disabled source is dropped, not remembered.
  if (!isActiveAndEnabled()) return;
  double offset = pendingTime_;
  // The stored time serves one start; the next Play() begins at 0 again.
  pendingTime_ = 0;
  StartClip(offset);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !awoken() || !isActiveAndEnabled()) return;
  AudioBackend& backend = System()->backend();
  if (oneShots_.size() >= kMaxOneShotsPerSource) {
    // New one-shots are appended, so the front is the oldest.
    backend.DestroyVoice(oneShots_.front().voice);
    oneShots_.erase(oneShots_.begin());
  }
  VoiceId voice = backend.CreateVoice();
  if (!voice) return;
  // The backend gets its own copy of the pointer here, before the list entry takes the original by
  // move.
  backend.Play(voice, clip, 0, false, Params(volumeScale));
  oneShots_.push_back({voice, std::move(clip), volumeScale});
}

void AudioSource::Pause() {
  if (!system_) return;
  AudioBackend& backend = system_->backend();
  if (main_) backend.Pause(main_);
  for (const auto& s : oneShots_) backend.Pause(s.voice);
}

void AudioSource::UnPause() {
  if (!system_) return;
  AudioBackend& backend = system_->backend();
  if (main_) backend.Resume(main_);
  for (const auto& s : oneShots_) backend.Resume(s.voice);
}

void AudioSource::Stop() {
  // Also cancels a Play() still waiting for the object to come alive.
  pendingPlay_ = false;
  pendingTime_ = 0;
  if (!system_) return;
  AudioBackend& backend = system_->backend();
  if (main_) backend.Stop(main_);
  for (const auto& s : oneShots_) backend.DestroyVoice(s.voice);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (!system_) return false;
  const AudioBackend& backend = system_->backend();
  if (main_ && backend.State(main_) == VoiceState::Playing) return true;
  for (const auto& s : oneShots_)
    if (backend.State(s.voice) == VoiceState::Playing) return true;
  return false;
}

// Looks at the main voice alone; paused one-shots do not count.
bool AudioSource::isPaused() const { return system_ && main_ && system_->backend().State(main_) == VoiceState::Paused; }

// While stopped, this answers the time the next Play() will start from, so SetTime reads back
// correctly.
float AudioSource::time() const {
  if (!system_ || !main_ || system_->backend().State(main_) == VoiceState::Stopped)
    return static_cast<float>(pendingTime_);
  return static_cast<float>(system_->backend().Time(main_));
}

double AudioSource::outputLatency() const { return system_ && main_ ? system_->backend().OutputLatency(main_) : 0.0; }

void AudioSource::SetTime(float seconds) {
  seconds = std::max(0.f, std::isnan(seconds) ? 0.f : seconds);
  if (system_ && main_ && system_->backend().State(main_) != VoiceState::Stopped)
    system_->backend().Seek(main_, seconds);
  else
    pendingTime_ = seconds;
}

void AudioSource::Awake() { System(); }

void AudioSource::OnEnable() {
  if (pendingPlay_ || playOnAwake_) {
    // Cleared even when there is no clip, so the request does not linger until a later enable.
    pendingPlay_ = false;
    if (clip_) StartClip(std::exchange(pendingTime_, 0.0));
  }
}

void AudioSource::OnDisable() { Stop(); }

// Needs system_ to be set. Clearing it at the end makes the destructor skip this when OnDestroy
// has already run.
void AudioSource::ReleaseVoices() {
  AudioBackend& backend = system_->backend();
  if (main_) backend.DestroyVoice(main_);
  for (const auto& s : oneShots_) backend.DestroyVoice(s.voice);
  main_ = 0;
  oneShots_.clear();
  system_->Remove(this);
  system_ = nullptr;
}

void AudioSource::OnDestroy() {
  if (system_) ReleaseVoices();
}

}  // namespace eng
