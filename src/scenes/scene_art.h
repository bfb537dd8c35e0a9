#pragma once
// Art shared by the scene builders: procedural textures and the sun, so every
// scene's ground and daylight come from one recipe.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/math.h"

namespace eng {
class Light;
class Texture;
class Transform;
}  // namespace eng

namespace game {

// A small deterministic noise source (an LCG): the same seed, the same texture.
struct Noise {
  uint32_t seed;
  float operator()() {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / float(1 << 24);
  }
};

// An n x n texture whose pixels come from `pixel(x, y, noise)`, trilinear filtered.
std::shared_ptr<eng::Texture> MakeTexture(int n, const std::function<eng::vec3(int, int, Noise&)>& pixel,
                                          uint32_t seed);
// Grass with drier patches and fine speckle.
std::shared_ptr<eng::Texture> GrassTexture(uint32_t seed = 12345);

// A soft-shadowed directional sun.
struct SunLook {
  eng::vec3 euler;
  eng::vec4 color{1.f, 0.95f, 0.86f, 1.f};
  float intensity = 1.2f;
  float shadowStrength = 0.8f;
};
eng::Light* AddSun(const SunLook& look, eng::Transform* parent = nullptr);

}  // namespace game
