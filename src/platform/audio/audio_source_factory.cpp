/*
 * Builds a configured sound object: a shared folder under the owner, a named child in it and an
 * AudioSource with the caller's settings. DestroyWhenSilent, added on request, then polls that
 * source and removes the object when its sound is over.
 */
#include "platform/audio/audio_source_factory.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace eng {

AudioSource* NewAudioSource(const std::shared_ptr<AudioMixerGroup>& group, GameObject* owner, const std::string& name,
                            float minDistance, float maxDistance, float volume, std::shared_ptr<AudioClip> clip,
                            bool loop, bool playNow, bool destroyAfterFinished) {
  Transform* folder = nullptr;
  // Without an owner there is no folder, and the object is created with a null parent.
  if (owner) {
    folder = owner->transform()->Find(kAllAudioSourcesName);
    if (!folder) {
      GameObject* made = GameObject::Create(kAllAudioSourcesName, owner->transform());
      folder = made->transform();
      folder->SetLocalPositionAndRotation(vec3(0), quat(1, 0, 0, 0));
    }
  }
  GameObject* go = GameObject::Create(name, folder);
  go->transform()->SetLocalPositionAndRotation(vec3(0), quat(1, 0, 0, 0));

  // Settings go in before Awake would matter: the source is silent until
  // told otherwise (playOnAwake off), and Play() before creation is kept.
  AudioSource* source = go->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetOutputAudioMixerGroup(group);
  source->SetMinDistance(minDistance);
  source->SetMaxDistance(maxDistance);
  source->SetVolume(volume);
  source->SetClip(std::move(clip));
  source->SetLoop(loop);
  source->SetSpatialBlend(1.f);
  source->SetRolloffMode(AudioRolloffMode::Logarithmic);
  // Play comes after the settings because on a live object it starts at once, and a later SetClip
  // with another clip would stop it.
  if (playNow) source->Play();
  if (destroyAfterFinished) go->AddComponent<DestroyWhenSilent>();
  return source;
}

// Waits until the source has been heard once, so a sound that has not started yet is not removed.
// A paused or looping source is kept.
void DestroyWhenSilent::Update() {
  AudioSource* source = gameObject()->GetComponent<AudioSource>();
  if (!source) {
    Destroy(gameObject());
    return;
  }
  if (source->isPlaying()) {
    heard_ = true;
  } else if (heard_ && !source->isPaused() && !source->loop()) {
    Destroy(gameObject());
  }
}

}  // namespace eng
