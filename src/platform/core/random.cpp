/*
 * Draws all its numbers from one generator, seeded from the system until Seed replaces that state.
 */
#include "platform/core/random.h"

namespace eng {

std::mt19937_64& Random::engine() {
  static std::mt19937_64 e(std::random_device{}());
  return e;
}

void Random::Seed(uint64_t seed) { engine().seed(seed); }

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // The distribution leaves out its upper bound, so the bound moves one float up to include max.
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.f))(engine());
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine());
}

float Random::value() { return Range(0.f, 1.f); }

}  // namespace eng
