// Sound creation, engine sound following the revs, the horn and run-time
// sound swaps. Every source the tractor makes goes to the mixer's "SFX"
// group, so the effects volume governs all of them.

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_source_factory.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/vehiclephysics/vehicle_controller.h"

namespace eng {

void VehicleController::CreateAudios() {
  audioMixer = Assets::Load<AudioMixer>("Mixers/mainAudioMixer");
  std::shared_ptr<AudioMixerGroup> sfx;
  if (audioMixer) {
    auto groups = audioMixer->FindMatchingGroups("SFX");
    if (!groups.empty()) sfx = groups.front();
  }
  GameObject* go = gameObject();
  // The horn is the first source, as the horn lookups by path expect.
  hornAudioS = NewAudioSource(sfx, go, "Horn AudioSource", 5.f, 100.f, 1.f, hornClip, false, false, false);
  bool play = engineRunning || runEngineAtAwake;
  engineSoundHigh = NewAudioSource(sfx, go, "Engine Sound High AudioSource", 5.f, 100.f, 0.f, engineClipHigh, true,
                                   play && engineClipHigh, false);
  engineSoundHighOff = NewAudioSource(sfx, go, "Engine Sound High Off AudioSource", 5.f, 100.f, 0.f, engineClipHigh,
                                      true, play && engineClipHigh, false);
  engineSoundIdle = NewAudioSource(sfx, go, "Engine Sound Idle AudioSource", 5.f, 100.f, 0.f, engineClipIdle, true,
                                   play && engineClipIdle, false);
}

void VehicleController::UpdateEngineSounds() {
  float range = std::max(1.f, engine.maxEngineRPM - engine.minEngineRPM);
  float revs = std::clamp((engineRPM - engine.minEngineRPM) / range, 0.f, 1.f);
  float pitch = minEngineSoundPitch + (maxEngineSoundPitch - minEngineSoundPitch) * revs;
  float load = engineRunning ? throttle_ : 0.f;
  float running = engineRunning ? 1.f : 0.f;
  // Under load the running loop; off the throttle the same loop quieter
  // (the engine-off source); at low revs the idle loop.
  if (AudioSource* s = engineSoundHigh.get()) {
    s->SetPitch(pitch);
    s->SetVolume(running * (minEngineSoundVolume + (maxEngineSoundVolume - minEngineSoundVolume) * load) * revs);
  }
  if (AudioSource* s = engineSoundHighOff.get()) {
    s->SetPitch(pitch);
    s->SetVolume(running * (1.f - load) * revs * maxEngineSoundVolume * 0.6f);
  }
  if (AudioSource* s = engineSoundIdle.get()) {
    s->SetPitch(1.f);
    s->SetVolume(running * idleEngineSoundVolume * (1.f - revs));
  }
}

void VehicleController::Horn() {
  AudioSource* s = hornAudioS.get();
  if (!s || s->isPlaying()) return;  // never restart or stack a sounding horn
  if (s->clip() != hornClip) s->SetClip(hornClip);
  s->Play();
}

void VehicleController::ChangeEngineHighClip(std::shared_ptr<AudioClip> clip) {
  engineClipHigh = clip;
  for (AudioSource* s : {engineSoundHigh.get(), engineSoundHighOff.get()}) {
    if (!s) continue;
    s->SetClip(clip);
    s->Play();
  }
}

void VehicleController::ChangeEngineIdleClip(std::shared_ptr<AudioClip> clip) {
  engineClipIdle = clip;
  if (AudioSource* s = engineSoundIdle.get()) {
    s->SetClip(clip);
    s->Play();
  }
}

void VehicleController::ChangeHornClip(std::shared_ptr<AudioClip> clip) {
  hornClip = clip;
  if (AudioSource* s = hornAudioS.get()) s->SetClip(clip);
}

}  // namespace eng
