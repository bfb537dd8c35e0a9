/*
 * Registers a listener with the audio system when enabled and withdraws it on disable or
 * destruction, provided that system still exists.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace eng {

void AudioListener::OnEnable() { AudioSystem::Get().Add(this); }
void AudioListener::OnDisable() {
  if (Runtime::HasCurrent())
    if (auto* system = Runtime::Current().GetSystem<AudioSystem>()) system->Remove(this);
}
void AudioListener::OnDestroy() { OnDisable(); }

}  // namespace eng
