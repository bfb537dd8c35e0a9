#pragma once
// Sounds made from recipes instead of recordings: engines, horns, beeps, a
// crowd, a relay tick. A recipe is a few layers (tones, noise, periodic
// firing pulses, random crackle, a crowd of voices), each through filters
// and envelopes, summed and normalised. The format is documented in
// content/sounds/README.md.
//
// Loops are made seamless in two steps: every periodic rate (tone
// frequency, firing rate, tremolo) is nudged to a whole number of cycles per
// loop, and the rendered tail past the loop end is crossfaded into the head,
// which carries filter ringing and noise across the seam.
//
// Rendering is deterministic: the same recipe gives the same samples on
// every machine (own random numbers, no library distributions).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class AudioClip;

struct SynthFilter {
  enum class Kind { Lowpass, Highpass, Bandpass, Peak } kind = Kind::Lowpass;
  float freq = 1000;  // Hz
  float q = 0.7071f;
  float gainDb = 0;  // peak filters only
};

struct SynthResonator {
  float freq = 100;     // Hz
  float decay = 0.05f;  // seconds to fall to 1/e
  float gain = 1;
};

struct SynthLayer {
  enum class Kind { Tone, Noise, Pulses, Crackle, Crowd } kind = Kind::Tone;
  float gain = 1;
  float start = 0;    // seconds
  float length = -1;  // seconds; < 0: to the end
  // Envelope: ADSR over the layer (or each note), or explicit points.
  float attack = 0, decay = 0, sustain = 1, release = 0;
  std::vector<std::pair<float, float>> points;  // (seconds, level)
  // Tremolo: level × (1 − depth + depth × shape(t)).
  float amRate = 0, amDepth = 0, amPhase = 0;
  bool amPulse = false;
  std::vector<SynthFilter> filters;
  float drive = 0;  // tanh saturation amount, 0 = clean

  // Tone
  enum class Wave { Sine, Saw, Square, Triangle, Pulse } wave = Wave::Sine;
  float freq = 440, width = 0.5f;
  std::vector<float> harmonics;               // sine partial amplitudes, [0] = fundamental
  std::vector<std::pair<float, float>> bend;  // (seconds, frequency ratio)
  float vibratoRate = 0, vibratoDepth = 0;    // Hz, semitones
  std::vector<float> detune;                  // cents; one oscillator each (chorus)
  struct Note {
    float start, length, freq;
  };
  std::vector<Note> notes;

  // Noise
  enum class Color { White, Pink, Brown } color = Color::White;

  // Pulses and crackle: events exciting resonators.
  float rate = 0;                 // pulses per second (pulses)
  std::vector<float> events;      // explicit pulse times (pulses), seconds
  std::vector<float> pattern{1};  // amplitude per pulse, cycled
  float jitter = 0, ampJitter = 0;
  float density = 0;  // events per second (crackle)
  float click = 1;    // impulse amplitude
  float burstGain = 0, burstDecay = 0.005f;
  std::vector<SynthResonator> resonators;

  // Crowd
  int voices = 0;
  float freqMin = 150, freqMax = 500;
  float glide = 0;  // semitones of rise over each voice
  float onsetSpread = 0.5f;
  float voiceLengthMin = 1, voiceLengthMax = 2;
  std::vector<std::pair<float, float>> formants;  // (F1, F2) per vowel
};

struct SoundRecipe {
  std::string name;
  float duration = 1;  // seconds (the loop length for loops)
  int sampleRate = 44100;
  bool loop = false;
  float crossfade = 0.1f;  // loops: seconds of tail folded into the head
  uint32_t seed = 1;
  float peak = 0.89f;                       // normalised peak (about -1 dBFS); 0 keeps levels
  float fadeIn = 0.002f, fadeOut = 0.005f;  // one-shots: no click at the ends
  float highpass = 20;                      // removes rumble and DC below this, Hz; 0 = off
  std::vector<SynthLayer> layers;
};

// Reads one recipe; `where` names it in errors ("engines.json: engine_diesel_idle").
bool ParseSoundRecipe(const nlohmann::json& j, const std::string& name, const std::string& where, SoundRecipe& out,
                      std::string& error);

// Mono samples, recipe.duration long.
std::vector<float> RenderSoundRecipe(const SoundRecipe& recipe);
std::shared_ptr<AudioClip> SynthesiseClip(const SoundRecipe& recipe);

// A rate nudged to a whole number of cycles over `loopSeconds` (at least one).
float WholeCyclesRate(float rate, float loopSeconds);

}  // namespace eng
