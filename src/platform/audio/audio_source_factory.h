#pragma once
// The one way vehicle code and matches make their sound emitters: a named
// child object with a 3D audio source on a mixer group.
//
// Sources are grouped under a child "All Audio Sources" of the owner (made
// on first use), so a tractor's sounds sit in one place and later code can
// find an existing one by path, e.g. "All Audio Sources/Horn AudioSource".

#include <memory>
#include <string>

#include "platform/core/component.h"

namespace eng {

class AudioClip;
class AudioMixerGroup;
class AudioSource;
class GameObject;

inline constexpr const char* kAllAudioSourcesName = "All Audio Sources";

// Creates "<owner>/All Audio Sources/<name>" with a fully 3D, logarithmic
// source: `minDistance` and `maxDistance` in metres, `volume` 0..1, `clip`,
// `loop`; `playNow` starts it at once (or as soon as the owner comes alive);
// `destroyAfterFinished` removes the object when a non-looping clip ends.
// Always answers a source (silent when `clip` is null).
AudioSource* NewAudioSource(const std::shared_ptr<AudioMixerGroup>& group, GameObject* owner, const std::string& name,
                            float minDistance, float maxDistance, float volume, std::shared_ptr<AudioClip> clip,
                            bool loop, bool playNow, bool destroyAfterFinished);

// Removes its object once its source has played and fallen silent.
class DestroyWhenSilent final : public Component {
 public:
  void Update() override;

 private:
  bool heard_ = false;
};

}  // namespace eng
