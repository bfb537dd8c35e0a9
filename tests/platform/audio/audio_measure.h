#pragma once
// Measurements on mono sample buffers for the audio tests: level, the jump
// at a loop seam, and the rate of periodic thumps (an engine's firing rate).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "support/required_tool.h"

namespace audio_measure {

inline double Rms(const float* x, size_t n) {
  double s = 0;
  for (size_t i = 0; i < n; ++i) s += double(x[i]) * x[i];
  return n ? std::sqrt(s / n) : 0;
}
inline double Rms(const std::vector<float>& x) { return Rms(x.data(), x.size()); }
inline double Peak(const std::vector<float>& x) {
  double p = 0;
  for (float v : x) p = std::max(p, double(std::fabs(v)));
  return p;
}
inline double Db(double v) { return 20 * std::log10(v + 1e-12); }

// The first channel of an interleaved buffer.
inline std::vector<float> Channel0(const std::vector<float>& interleaved, int channels) {
  std::vector<float> out;
  for (size_t i = 0; i < interleaved.size(); i += channels) out.push_back(interleaved[i]);
  return out;
}

// How a loop's wrap (last sample -> first) compares with the steps inside
// the clip, for the step itself and for the change of slope (a kink clicks
// too): the larger of seam / 99.9th percentile inside, over both. At most 1
// means the seam looks like any other place in the clip: no click.
inline double SeamStepRatio(const std::vector<float>& x) {
  const size_t n = x.size();
  auto at = [&](long i) { return x[static_cast<size_t>((i % long(n) + long(n)) % long(n))]; };
  auto percentile = [](std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return std::max(v[static_cast<size_t>(v.size() * 0.999)], 1e-9f);
  };
  std::vector<float> d1, d2;
  for (long i = 2; i < long(n); ++i) {
    d1.push_back(std::fabs(at(i) - at(i - 1)));
    d2.push_back(std::fabs(at(i) - 2 * at(i - 1) + at(i - 2)));
  }
  const double seam1 = std::fabs(at(0) - at(-1));
  const double seam2 = std::max(std::fabs(at(0) - 2 * at(-1) + at(-2)), std::fabs(at(1) - 2 * at(0) + at(-1)));
  return std::max(seam1 / percentile(d1), seam2 / percentile(d2));
}

// Level (RMS) of the 20 ms on each side of the wrap, in dB apart: a seam
// that dips or jumps in loudness is heard as a bump even without a click.
inline double SeamLevelStepDb(const std::vector<float>& x, int frequency) {
  size_t w = static_cast<size_t>(frequency * 0.05);
  double before = Rms(x.data() + x.size() - w, w), after = Rms(x.data(), w);
  return std::fabs(Db(before) - Db(after));
}

// The repetition rate of the signal's strikes between minHz and maxHz, in
// Hz: the autocorrelation of the loudness of its content above 800 Hz (the
// clatter and crack of each firing). The low thump itself is no good for
// this: its own ringing (50-100 Hz) is as fast as the firing it marks.
inline double ThumpRate(const std::vector<float>& x, int frequency, double minHz = 4, double maxHz = 120) {
  const int step = frequency / 1000;
  std::vector<double> env;
  const double pi = 3.14159265358979;
  // Two one-pole high-passes at 800 Hz, then two one-pole smoothers at 80 Hz.
  const double hk = std::exp(-2 * pi * 800.0 / frequency), lk = 1 - std::exp(-2 * pi * 80.0 / frequency);
  double h1 = 0, h2 = 0, px = 0, p1 = 0, l1 = 0, l2 = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    h1 = hk * (h1 + x[i] - px);
    px = x[i];
    h2 = hk * (h2 + h1 - p1);
    p1 = h1;
    l1 += lk * (std::fabs(h2) - l1);
    l2 += lk * (l1 - l2);
    if (i % step == 0) env.push_back(l2);
  }
  double mean = 0;
  for (double v : env) mean += v;
  mean /= env.size();
  for (double& v : env) v -= mean;
  const int lagMin = static_cast<int>(1000 / maxHz), lagMax = static_cast<int>(1000 / minHz);
  std::vector<double> r(lagMax + 2, 0.0);
  for (int lag = lagMin; lag <= lagMax + 1 && lag < static_cast<int>(env.size()); ++lag) {
    double s = 0;
    for (size_t i = 0; i + lag < env.size(); ++i) s += env[i] * env[i + lag];
    r[lag] = s / (env.size() - lag);
  }
  // The first strong peak (the fundamental, not a multiple of it).
  double best = 0;
  for (int lag = lagMin; lag <= lagMax; ++lag) best = std::max(best, r[lag]);
  for (int lag = lagMin + 1; lag <= lagMax; ++lag)
    if (r[lag] >= 0.8 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      // Parabolic refinement of the lag.
      double a = r[lag - 1], b = r[lag], c = r[lag + 1];
      double d = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
      return 1000.0 / (lag + d);
    }
  return 0;
}

// Fraction of the energy below `hz` (one-pole split): the weight of a thump.
inline double LowEnergyFraction(const std::vector<float>& x, int frequency, double hz) {
  const double k = 1 - std::exp(-2 * 3.14159265 * hz / frequency);
  double lp = 0, lowE = 0, allE = 0;
  for (float v : x) {
    lp += k * (v - lp);
    lowE += lp * lp;
    allE += double(v) * v;
  }
  return allE > 0 ? lowE / allE : 0;
}

using testing_support::HaveTool;

// A sine clip in memory.
inline std::shared_ptr<eng::AudioClip> ToneClip(const std::string& name, float seconds, float hz = 440.f,
                                                int frequency = 44100) {
  std::vector<float> s(static_cast<size_t>(seconds * frequency));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2 * 3.14159265f * hz * i / frequency);
  return eng::AudioClip::FromSamples(name, 1, frequency, std::move(s));
}

}  // namespace audio_measure
