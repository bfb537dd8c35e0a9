/*
 * Generates textures pixel by pixel from a seeded noise source and creates the directional sun.
 * The grass recipe is a pixel function handed to the general texture maker.
 */
#include "scenes/scene_art.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/texture.h"

namespace game {

std::shared_ptr<eng::Texture> MakeTexture(int n, const std::function<eng::vec3(int, int, Noise&)>& pixel,
                                          uint32_t seed) {
  auto t = eng::Texture::Create(n, n);
  // One noise state runs through all pixels, row by row. Changing the loop order or the number of
  // draws per pixel changes the picture for a given seed.
  Noise rnd{seed};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) t->SetPixel(x, y, eng::vec4(pixel(x, y, rnd), 1.f));
  t->filterMode = eng::FilterMode::Trilinear;
  t->Apply();
  return t;
}

std::shared_ptr<eng::Texture> GrassTexture(uint32_t seed) {
  return MakeTexture(
      256,
      [](int x, int y, Noise& rnd) {
        // One full turn across 256 pixels; with whole-number multiples below, the patches join up
        // where the texture repeats.
        const float fx = x * 6.2831853f / 256, fy = y * 6.2831853f / 256;
        const float patch =
            0.5f + 0.25f * std::sin(fx * 2 + std::sin(fy * 3)) + 0.25f * std::sin(fy * 3 + 1.3f * std::cos(fx * 2));
        const eng::vec3 grass(0.30f, 0.50f, 0.18f), dry(0.56f, 0.55f, 0.28f);
        // Brightness varies from 0.82 to just under 1.16.
        return glm::mix(grass, dry, patch * 0.55f) * (0.82f + 0.34f * rnd());
      },
      seed);
}

eng::Light* AddSun(const SunLook& look, eng::Transform* parent) {
  auto* sunObj = eng::GameObject::Create("Sun", parent);
  sunObj->transform()->SetEulerAngles(look.euler);
  auto* sun = sunObj->AddComponent<eng::Light>();
  sun->type = eng::LightType::Directional;
  sun->color = look.color;
  sun->intensity = look.intensity;
  sun->shadows = eng::LightShadows::Soft;
  sun->shadowStrength = look.shadowStrength;
  return sun;
}

}  // namespace game
