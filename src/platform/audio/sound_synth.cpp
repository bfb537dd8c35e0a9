/*
 * Renders a sound recipe to mono samples. Each layer is generated in its own buffer, then
 * filtered, driven, shaped by gain and envelope, and added to a shared mix, which is high-passed,
 * normalised and, for one-shots, faded. One random generator seeded from the recipe runs through
 * the layers in order, so the random parts repeat from run to run, and a change in the number or
 * order of draws alters everything random after it. Loops render a tail past their end that is
 * crossfaded into the head, and steady rates are rounded to whole cycles so that tail and head
 * line up.
 */
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace eng {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Pitch curves (bend, vibrato, glide) are worked out every this many
// samples: far finer than the ear follows, and it keeps synthesis fast.
constexpr size_t kControlStep = 16;

// SplitMix64: tiny, fast and the same everywhere (std distributions are not).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 24 bits, as many as a float holds exactly, and divides by 2^24, so the result
  // can't round up to 1.
  float Uniform() { return static_cast<float>(Next() >> 40) * (1.f / 16777216.f); }  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Uniform(); }
  float Signed() { return Uniform() * 2.f - 1.f; }

 private:
  uint64_t s_;
};

// RBJ cookbook biquad, transposed direct form II.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  float Process(float x) {
    float y = b0 * x + z1;
    // z1 needs the previous z2, so it has to be updated before z2 is.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// Coefficients are divided by a0 so Process needs no division. The frequency is held below half
// the sample rate, at 23520 Hz for 48000, and q must not be zero because it is a divisor.
Biquad MakeBiquad(const SynthFilter& f, float sr) {
  const double w = kTwoPi * std::min<double>(f.freq, sr * 0.49) / sr;
  const double cw = std::cos(w), sw = std::sin(w), alpha = sw / (2.0 * f.q);
  double b0, b1, b2, a0, a1, a2;
  switch (f.kind) {
    case SynthFilter::Kind::Highpass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case SynthFilter::Kind::Bandpass:  // 0 dB peak gain
      b0 = alpha, b1 = 0, b2 = -alpha;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case SynthFilter::Kind::Peak: {
      // A is the square root of the centre gain, because it acts on both numerator and
      // denominator. At +6 dB, A is about 1.41 and the gain at the centre is A squared, about 2.
      const double A = std::pow(10.0, f.gainDb / 40.0);
      b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A;
      a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
      break;
    }
    case SynthFilter::Kind::Lowpass:
    default:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
  }
  Biquad q;
  q.b0 = float(b0 / a0), q.b1 = float(b1 / a0), q.b2 = float(b2 / a0);
  q.a1 = float(a1 / a0), q.a2 = float(a2 / a0);
  return q;
}

// A decaying sine ringing at `freq` when struck; a unit impulse gives a
// peak of about `gain`.
struct Resonator {
  double a1, a2, b0;
  double y1 = 0, y2 = 0;
  Resonator(const SynthResonator& r, float sr) {
    const double w = kTwoPi * std::min<double>(r.freq, sr * 0.45) / sr;
    // The ring falls to 1/e of its level after `decay` seconds: 0.1 s at 48000 Hz is 4800 samples.
    // The lower limit avoids dividing by zero.
    const double radius = std::exp(-1.0 / (std::max(r.decay, 1e-4f) * sr));
    a1 = 2 * radius * std::cos(w);
    a2 = -radius * radius;
    // The impulse response is gain * radius^n * sin((n + 1)w). The sin(w) here cancels the one the
    // recursion divides by, so low and high resonators ring at comparable levels.
    b0 = std::sin(w) * r.gain;
  }
  float Process(float x) {
    double y = b0 * x + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
  }
};

// Band-limited step correction for saw and square edges (PolyBLEP).
float PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return float(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return float(t * t + t + t + 1.0);
  }
  return 0.f;
}

class NoiseSource {
 public:
  // Keeps a reference to the recipe's generator and takes one draw per sample, so the length of a
  // noise layer affects the random values later layers get.
  NoiseSource(SynthLayer::Color color, Rng& rng) : color_(color), rng_(rng) {}
  float Next() {
    float w = rng_.Signed();
    switch (color_) {
      case SynthLayer::Color::Pink: {  // Paul Kellet's economy filter
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
      }
      case SynthLayer::Color::Brown:  // leaky integration keeps it from wandering off
        b0_ = 0.996f * b0_ + w * 0.06f;
        return b0_ * 1.5f;
      case SynthLayer::Color::White:
      default:
        return w;
    }
  }

 private:
  SynthLayer::Color color_;
  Rng& rng_;
  float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Points must be in ascending time. Before the first and after the last the end values hold, and
// an empty list gives 1, which leaves a multiplied value unchanged. Two points at the same time
// make a step.
float Interpolate(const std::vector<std::pair<float, float>>& pts, float t, bool logarithmic) {
  if (pts.empty()) return 1.f;
  if (t <= pts.front().first) return pts.front().second;
  for (size_t i = 1; i < pts.size(); ++i) {
    if (t <= pts[i].first) {
      const auto& [t0, v0] = pts[i - 1];
      const auto& [t1, v1] = pts[i];
      float k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
      // Equal times give equal ratios, as pitch needs: halfway from 1 to 4 is 2, not 2.5. Values
      // of zero or below have no such ratio and fall through to the linear form.
      if (logarithmic && v0 > 0 && v1 > 0) return v0 * std::pow(v1 / v0, k);
      return v0 + (v1 - v0) * k;
    }
  }
  return pts.back().second;
}

// The layer's envelope at `t` seconds into a span of `len` seconds.
float Envelope(const SynthLayer& L, float t, float len) {
  // A point list replaces attack, decay, sustain and release altogether.
  if (!L.points.empty()) return Interpolate(L.points, t, false);
  float v;
  if (L.attack > 0 && t < L.attack)
    v = t / L.attack;
  else if (L.decay > 0 && t < L.attack + L.decay)
    v = 1.f + (L.sustain - 1.f) * (t - L.attack) / L.decay;
  else
    v = L.sustain;
  // Release multiplies whatever stage is running, so a span shorter than attack plus decay still
  // ends at zero. With attack 0.1, decay 0.1 and sustain 0.5, the level at 0.15 s is 0.75 before
  // release.
  if (L.release > 0 && t > len - L.release) v *= std::max(0.f, (len - t) / L.release);
  return v;
}

// What the layer renderers need to know about the whole sound.
struct Context {
  float sr;
  size_t total;       // samples rendered (the loop plus its crossfade tail)
  float loopSeconds;  // 0 for one-shots
  float Rate(float r) const { return loopSeconds > 0 ? WholeCyclesRate(r, loopSeconds) : r; }
};

float Oscillator(SynthLayer::Wave wave, const std::vector<float>& harmonics, double phase, double dt, float width) {
  switch (wave) {
    case SynthLayer::Wave::Saw:
      return float(2.0 * phase - 1.0) - PolyBlep(phase, dt);
    case SynthLayer::Wave::Square:
    case SynthLayer::Wave::Pulse: {
      // The rising edge is at phase 0 and the falling edge at w; the second correction shifts the
      // phase so that w lands on 0.
      const double w = wave == SynthLayer::Wave::Square ? 0.5 : width;
      float v = phase < w ? 1.f : -1.f;
      v += PolyBlep(phase, dt);
      v -= PolyBlep(std::fmod(phase + 1.0 - w, 1.0), dt);
      // The plain wave averages 2w - 1. At width 0.25 that is -0.5, so the levels become 1.5 and
      // -0.5, which average to zero.
      return v - float(2 * w - 1);  // no DC from narrow pulses
    }
    case SynthLayer::Wave::Triangle:
      // No edge correction: a triangle has corners but no jumps.
      return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case SynthLayer::Wave::Sine:
    default:
      if (harmonics.empty()) return float(std::sin(kTwoPi * phase));
      float v = 0;
      // Entry 0 is the fundamental and entry k sounds at k + 1 times its frequency.
      for (size_t k = 0; k < harmonics.size(); ++k) v += harmonics[k] * float(std::sin(kTwoPi * phase * double(k + 1)));
      return v;
  }
}

// Renders tone oscillators over [from, to) samples of `buf` (indexed from 0
// at the span start), at base frequency `freq`, with bend and vibrato.
void RenderTone(const SynthLayer& L, const Context& c, float freq, bool quantise, std::vector<float>& buf, size_t count,
                bool perNoteEnvelope) {
  std::vector<float> detune = L.detune.empty() ? std::vector<float>{0.f} : L.detune;
  const float vibRate = quantise ? c.Rate(L.vibratoRate) : L.vibratoRate;
  const float spanSeconds = count / c.sr;
  for (float cents : detune) {
    // Cents are hundredths of a semitone, 1200 to the octave: 440 Hz at +7 cents is about 441.8
    // Hz.
    float f0 = freq * std::pow(2.f, cents / 1200.f);
    // A steady pitch is rounded to whole cycles per loop. With a bend the pitch moves, so rounding
    // its base wouldn't make the cycles come out whole.
    if (quantise && L.bend.empty()) f0 = c.Rate(f0);
    double phase = 0;
    const bool modulated = !L.bend.empty() || (L.vibratoDepth > 0 && vibRate > 0);
    // The cap of half a cycle per sample also keeps the phase below 1.5 after a step, so the
    // single subtraction below is enough to bring it back under 1.
    double dt = std::min<double>(f0 / c.sr, 0.5);
    for (size_t i = 0; i < count; ++i) {
      const float t = i / c.sr;
      if (modulated && i % kControlStep == 0) {
        double f = f0;
        if (!L.bend.empty()) f *= Interpolate(L.bend, t, true);
        if (L.vibratoDepth > 0 && vibRate > 0)
          f *= std::exp2(L.vibratoDepth / 12.f * std::sin(float(kTwoPi) * vibRate * t));
        dt = std::min(f / c.sr, 0.5);
      }
      float v = Oscillator(L.wave, L.harmonics, phase, dt, L.width);
      if (perNoteEnvelope) v *= Envelope(L, t, spanSeconds);
      // Divided by the number of detuned copies so that adding copies can't raise the peak level.
      buf[i] += v / float(detune.size());
      phase += dt;
      if (phase >= 1.0) phase -= 1.0;
    }
  }
}

// Event times (seconds) for pulses and crackle.
std::vector<std::pair<float, float>> EventTimes(const SynthLayer& L, const Context& c, float span, Rng& rng) {
  std::vector<std::pair<float, float>> events;  // (time, amplitude)
  auto amp = [&](size_t k) {
    float a = L.pattern[k % L.pattern.size()];
    return a * (1.f + L.ampJitter * rng.Signed());
  };
  if (L.kind == SynthLayer::Kind::Crackle) {
    for (float t = 0;;) {
      // Exponentially distributed gaps averaging 1/density, so crackles fall independently of each
      // other. The 0.999999 keeps the logarithm's argument above zero and limits a gap to about 14
      // times the average.
      t += -std::log(1.f - rng.Uniform() * 0.999999f) / L.density;
      if (t >= span) break;
      events.emplace_back(t, (1.f - L.ampJitter * rng.Uniform()));
    }
    return events;
  }
  if (!L.events.empty()) {
    for (size_t k = 0; k < L.events.size(); ++k) events.emplace_back(L.events[k], amp(k));
    return events;
  }
  float rate = L.rate;
  if (c.loopSeconds > 0) {
    // Whole pattern cycles per loop, so the cylinder order carries on across the seam.
    const float p = float(L.pattern.size());
    // For example, 30 pulses a second over a 2 s loop with a pattern of 8 is 7.5 cycles; that
    // rounds to 8, so the rate becomes 32. At least one full cycle is kept.
    const float cycles = std::max(1.f, std::round(rate * c.loopSeconds / p));
    rate = cycles * p / c.loopSeconds;
  }
  const float period = 1.f / rate;
  for (size_t k = 0;; ++k) {
    float t = k * period + L.jitter * period * rng.Signed();
    // Tests the time without jitter, so jitter can't change how many pulses there are. One pushed
    // before the start is moved to 0, and one pushed past the end is skipped by RenderExcited.
    if (k * period >= span) break;
    events.emplace_back(std::max(0.f, t), amp(k));
  }
  return events;
}

// Builds one track of clicks and noise bursts from the events, then feeds it to each resonator in
// parallel and sums them. Without resonators that track is the sound itself.
void RenderExcited(const SynthLayer& L, const Context& c, Rng& rng, std::vector<float>& buf) {
  const size_t n = buf.size();
  std::vector<float> excite(n, 0.f);
  // A burst is cut after six decay times, when it is down to about 0.25% of its start. burstDecay
  // must be above zero, as the next line divides by it.
  const size_t burstLen = static_cast<size_t>(L.burstDecay * 6.f * c.sr) + 1;
  const float burstK = std::exp(-1.f / (L.burstDecay * c.sr));
  for (const auto& [t, a] : EventTimes(L, c, n / c.sr, rng)) {
    const size_t at = static_cast<size_t>(t * c.sr);
    if (at >= n) continue;
    excite[at] += L.click * a;
    if (L.burstGain > 0) {
      float env = L.burstGain * a;
      for (size_t i = at; i < std::min(n, at + burstLen); ++i, env *= burstK) excite[i] += env * rng.Signed();
    }
  }
  if (L.resonators.empty()) {
    buf = std::move(excite);
    return;
  }
  for (const auto& params : L.resonators) {
    Resonator r(params, c.sr);
    for (size_t i = 0; i < n; ++i) buf[i] += r.Process(excite[i]);
  }
}

void RenderCrowd(const SynthLayer& L, const Context& c, Rng& rng, std::vector<float>& buf) {
  const size_t n = buf.size();
  // Unrelated voices add in power, not amplitude, so 16 of them need a factor of 0.25 to stay near
  // the level of one.
  const float norm = 1.f / std::sqrt(float(L.voices));
  for (int v = 0; v < L.voices; ++v) {
    // Spreads voices evenly by musical interval: between 100 and 400 Hz, a draw of 0.5 gives 200.
    const float f0 = L.freqMin * std::pow(L.freqMax / L.freqMin, rng.Uniform());
    const float onset = L.onsetSpread * rng.Uniform();
    const float len = rng.Range(L.voiceLengthMin, L.voiceLengthMax);
    // The product can round up to the list size when the draw is close to 1; the remainder then
    // wraps the index to 0. The list must not be empty.
    const auto& vowel = L.formants[static_cast<size_t>(rng.Uniform() * L.formants.size()) % L.formants.size()];
    const float shift = rng.Range(0.9f, 1.12f);  // bigger and smaller people
    const float vibRate = L.vibratoRate * rng.Range(0.7f, 1.3f);
    const float vibDepth = L.vibratoDepth * rng.Range(0.5f, 1.5f);
    const float vibPhase = rng.Uniform();
    // In semitones. At 4, the pitch climbs 4 over the first 40% of the voice, holds until 70% and
    // ends 2 above its base, with vibrato on top.
    const float glide = L.glide * rng.Range(0.3f, 1.f);
    Biquad f1 = MakeBiquad({SynthFilter::Kind::Bandpass, vowel.first * shift, 6.f, 0}, c.sr);
    Biquad f2 = MakeBiquad({SynthFilter::Kind::Bandpass, vowel.second * shift, 8.f, 0}, c.sr);
    const size_t begin = static_cast<size_t>(onset * c.sr);
    // The inner min stops the unsigned subtraction from wrapping: a voice that starts past the end
    // gets a count of 0.
    const size_t count = std::min(n - std::min(n, begin), static_cast<size_t>(len * c.sr));
    double phase = rng.Uniform();
    double dt = f0 / c.sr;
    for (size_t i = 0; i < count; ++i) {
      const float t = i / c.sr, k = t / len;
      if (i % kControlStep == 0) {
        // A shout rises, holds and sags at the end.
        const float semis = glide * (k < 0.4f ? k / 0.4f : 1.f - 0.5f * std::max(0.f, (k - 0.7f) / 0.3f)) +
                            vibDepth * std::sin(float(kTwoPi) * (vibRate * t + vibPhase));
        dt = f0 * std::exp2(semis / 12.f) / c.sr;
      }
      float src = float(2.0 * phase - 1.0) - PolyBlep(phase, dt) + 0.3f * rng.Signed();
      phase += dt;
      if (phase >= 1.0) phase -= 1.0;
      // Rises over the first 15% of the voice and falls over the last 35%, so voices don't click
      // on or off.
      float env = std::min({1.f, k / 0.15f, (1.f - k) / 0.35f});
      buf[begin + i] += (f1.Process(src) + 0.6f * f2.Process(src)) * env * norm;
    }
  }
}

// The steps run in a fixed order: source, filters in series, drive, then gain. Drive isn't linear,
// so moving the filters or the envelope to its other side would change the tone.
void RenderLayer(const SynthLayer& L, const Context& c, Rng& rng, std::vector<float>& mix) {
  const size_t begin = std::min(c.total, static_cast<size_t>(L.start * c.sr));
  size_t count = c.total - begin;
  // A negative length means to the end of the render, including a loop's crossfade tail.
  if (L.length >= 0) count = std::min(count, static_cast<size_t>(L.length * c.sr));
  if (count == 0) return;
  std::vector<float> buf(count, 0.f);
  const float span = count / c.sr;
  bool envelopeDone = false;
  const bool quantise = c.loopSeconds > 0;

  switch (L.kind) {
    case SynthLayer::Kind::Tone:
      if (L.notes.empty()) {
        RenderTone(L, c, L.freq, quantise, buf, count, false);
      } else {
        std::vector<float> note;
        for (const auto& nt : L.notes) {
          const size_t at = static_cast<size_t>(nt.start * c.sr);
          if (at >= count) continue;
          const size_t len = std::min(count - at, static_cast<size_t>(nt.length * c.sr));
          note.assign(len, 0.f);
          // Each note gets its own buffer and envelope, so attack and release follow the note, not
          // the layer. Overlapping notes add up.
          RenderTone(L, c, nt.freq, false, note, len, true);
          for (size_t i = 0; i < len; ++i) buf[at + i] += note[i];
        }
        // Keeps the loop at the end from applying the envelope a second time.
        envelopeDone = true;
      }
      break;
    case SynthLayer::Kind::Noise: {
      NoiseSource noise(L.color, rng);
      for (auto& s : buf) s = noise.Next();
      break;
    }
    case SynthLayer::Kind::Pulses:
    case SynthLayer::Kind::Crackle:
      RenderExcited(L, c, rng, buf);
      break;
    case SynthLayer::Kind::Crowd:
      RenderCrowd(L, c, rng, buf);
      break;
  }

  for (const auto& params : L.filters) {
    Biquad f = MakeBiquad(params, c.sr);
    for (auto& s : buf) s = f.Process(s);
  }
  if (L.drive > 0) {
    // Scales the curve so that an input of 1 still comes out as 1, however strong the drive.
    const float norm = 1.f / std::tanh(L.drive);
    for (auto& s : buf) s = std::tanh(L.drive * s) * norm;
  }
  const float amRate = quantise ? c.Rate(L.amRate) : L.amRate;
  for (size_t i = 0; i < count; ++i) {
    const float t = i / c.sr;
    float g = L.gain;
    if (L.amDepth > 0 && amRate > 0) {
      // m swings between 0 and 1, so the gain moves between 1 - amDepth and 1. Cubing it narrows
      // the swells: 0.5 becomes 0.125, while 0 and 1 stay put.
      float m = 0.5f + 0.5f * float(std::cos(kTwoPi * (amRate * t + L.amPhase)));
      if (L.amPulse) m = m * m * m;
      g *= 1.f - L.amDepth + L.amDepth * m;
    }
    if (!envelopeDone) g *= Envelope(L, t, span);
    mix[begin + i] += buf[i] * g;
  }
}

}  // namespace

float WholeCyclesRate(float rate, float loopSeconds) {
  if (rate <= 0 || loopSeconds <= 0) return rate;
  return std::max(1.f, std::round(rate * loopSeconds)) / loopSeconds;
}

// The generator and buffers are local, so jobs rendering different recipes share no state here.
std::vector<float> RenderSoundRecipe(const SoundRecipe& r) {
  const float sr = float(r.sampleRate);
  const size_t length = std::max<size_t>(1, static_cast<size_t>(std::lround(r.duration * sr)));
  // A 2 s loop at 48000 Hz with a 0.25 s crossfade has a length of 96000 and a fade of 12000, so
  // 108000 samples are rendered. Half the length is the most a fade can take.
  const size_t fade = r.loop ? std::min(static_cast<size_t>(r.crossfade * sr), length / 2) : 0;
  // The loop time comes from the rounded sample count, not from r.duration, so whole cycles fit
  // the samples really played.
  Context c{sr, length + fade, r.loop ? length / sr : 0.f};

  std::vector<float> mix(c.total, 0.f);
  Rng rng(r.seed);
  for (const auto& layer : r.layers) RenderLayer(layer, c, rng, mix);

  // Filtered before the fold, so the filter runs straight on into the tail; done afterwards, it
  // would start from rest at the loop's head and break the seam.
  if (r.highpass > 0) {
    Biquad hp = MakeBiquad({SynthFilter::Kind::Highpass, r.highpass, 0.7071f, 0}, sr);
    for (auto& s : mix) s = hp.Process(s);
  }
  std::vector<float> out(mix.begin(), mix.begin() + static_cast<long>(length));
  if (fade > 0) {
    // Fold the tail past the loop end into the head: the last sample of the
    // loop is followed by mix[length], exactly what came after it.
    for (size_t i = 0; i < fade; ++i) {
      const float w = float(i) / float(fade);
      // The weights add up to 1, so a steady tone with whole cycles, equal in both places, passes
      // through unchanged.
      out[i] = mix[i] * w + mix[length + i] * (1.f - w);
    }
  }
  // Measured after the fold but before the fades, so a peak inside a fade ends up lower than
  // asked. A nearly silent result is left alone instead of being scaled up hugely.
  if (r.peak > 0) {
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 1e-9f)
      for (auto& s : out) s *= r.peak / peak;
  }
  // Loops skip the fades, which would put a dip at the seam. The first and last samples of a
  // one-shot become exactly 0 when their fade has any length, and a fade of zero samples never
  // reaches the division.
  if (!r.loop) {
    const size_t in = std::min(length, static_cast<size_t>(r.fadeIn * sr));
    const size_t outN = std::min(length, static_cast<size_t>(r.fadeOut * sr));
    for (size_t i = 0; i < in; ++i) out[i] *= float(i) / float(in);
    for (size_t i = 0; i < outN; ++i) out[length - 1 - i] *= float(i) / float(outN);
  }
  return out;
}

std::shared_ptr<AudioClip> SynthesiseClip(const SoundRecipe& recipe) {
  return AudioClip::FromSamples(recipe.name, 1, recipe.sampleRate, RenderSoundRecipe(recipe));
}

}  // namespace eng
