#pragma once
// Weather: the light of one time of day in the Tochan arena. Lighter than
// the driving scene's WeatherProfile: the arena only tints its sun and sky
// and sets how bright the ambient light is; the fair's own lamps do the rest
// at night.

#include "platform/core/math.h"

namespace game {

struct Weather {
  eng::vec4 directionLightColor{1.f, 1.f, 1.f, 1.f};  // the sun light's colour
  eng::vec4 skyColor{0.5f, 0.5f, 0.5f, 1.f};          // the sky material's "_Tint" (0.5 grey is neutral)
  float skyboxIntensity = 1.f;                        // the scene's ambient intensity
};

}  // namespace game
