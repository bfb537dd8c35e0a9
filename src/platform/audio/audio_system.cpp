#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace eng {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = MakeNullAudioBackend();
}

AudioSystem::~AudioSystem() {
  // Sources normally leave with their scene first; any left over must not
  // call into a backend that is going away.
  for (AudioSource* s : sources_) s->SystemGone();
}

AudioSystem& AudioSystem::Get() {
  Runtime& runtime = Runtime::Current();
  if (auto* system = runtime.GetSystem<AudioSystem>()) return *system;
  return *runtime.AddSystem<AudioSystem>(MakeNullAudioBackend());
}

void AudioSystem::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}
void AudioSystem::Remove(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}
void AudioSystem::Add(AudioListener* listener) {
  Remove(listener);
  listeners_.push_back(listener);
}
void AudioSystem::Remove(AudioListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

vec3 AudioSystem::listenerPosition() const {
  if (AudioListener* l = activeListener()) return l->transform()->position();
  return lastListenerPosition_;
}

void AudioSystem::Render() {
  if (AudioListener* l = activeListener()) {
    lastListenerPosition_ = l->transform()->position();
    lastListenerRotation_ = l->transform()->rotation();
  }
  backend_->SetListener(lastListenerPosition_, lastListenerRotation_);

  for (AudioSource* s : sources_) {
    if (s->IsDestroyed()) continue;
    if (s->main_ && backend_->State(s->main_) != VoiceState::Stopped) backend_->SetParams(s->main_, s->Params(1.f));
    auto& shots = s->oneShots_;
    for (size_t i = 0; i < shots.size();) {
      if (backend_->State(shots[i].voice) == VoiceState::Stopped) {
        backend_->DestroyVoice(shots[i].voice);
        shots.erase(shots.begin() + static_cast<long>(i));
        continue;
      }
      backend_->SetParams(shots[i].voice, s->Params(shots[i].volumeScale));
      ++i;
    }
  }
  const float dt = Runtime::HasCurrent() ? Runtime::Current().time().unscaledDeltaTime : 0.f;
  backend_->Update(dt);
}

std::vector<AudioSystem::HeardVoice> AudioSystem::Heard() const {
  std::vector<HeardVoice> out;
  auto add = [&](const AudioSource* s, VoiceId voice, const AudioClip* clip, float scale, bool oneShot) {
    if (!voice || !clip || backend_->State(voice) != VoiceState::Playing) return;
    VoiceParams p = s->Params(scale);
    HeardVoice h;
    h.source = s->gameObject() ? s->gameObject()->name() : std::string();
    h.clip = clip->name();
    h.gain = p.gain;
    h.pitch = p.pitch;
    h.time = backend_->Time(voice);
    h.oneShot = oneShot;
    h.loop = !oneShot && s->loop_;
    h.spatial = p.spatial;
    out.push_back(std::move(h));
  };
  for (const AudioSource* s : sources_) {
    if (s->IsDestroyed()) continue;
    add(s, s->main_, s->clip_.get(), 1.f, false);
    for (const auto& shot : s->oneShots_) add(s, shot.voice, shot.clip.get(), shot.volumeScale, true);
  }
  return out;
}

AudioSystem* InstallAudioSystem(Runtime& runtime, bool headless) {
  RegisterAudioAssetLoaders();
  // The device probe first: it sets ALSOFT_LOGLEVEL (setenv), which is not
  // safe while another thread may read the environment, and the synthesis
  // jobs below would be such threads (glibc's getenv takes no lock).
  std::unique_ptr<AudioBackend> backend;
  if (headless) {
    backend = MakeNullAudioBackend();
  } else {
    std::string error;
    backend = OpenOpenAlBackend(error);
    if (!backend) {
      Log::Info("audio: " + error + "; running silent");
      backend = MakeNullAudioBackend();
    } else {
      Log::Info("audio: playing through " + backend->name());
    }
  }
  // Synthesis runs on the job system's workers while the content loads, so
  // the first scene finds its sounds ready; silent and headless runs need the
  // clips too (lengths, what would be heard), so they start it as well.
  SoundLibrary::Prewarm();
  return runtime.AddSystem<AudioSystem>(std::move(backend));
}

}  // namespace eng
