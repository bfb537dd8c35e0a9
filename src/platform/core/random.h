#pragma once
// Seedable random numbers for gameplay. One generator for the whole run, so a
// seed given on the command line or by a test reproduces a session.

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Float in [min, max] (both inclusive, as gameplay ranges are written).
  static float Range(float min, float max);
  // Integer in [min, max) (max exclusive); returns min when max <= min.
  static int Range(int min, int max);
  static float value();  // [0, 1]
  static std::mt19937_64& engine();
};

}  // namespace eng
