#pragma once
// The Tochan arena's tuning and looks as plain data: the match's speeds, the
// wheel spin, the computer's engine note, the times of day and the camera
// presets. The defaults are the shipped values; content/arena/tochan.json
// may change them. A missing file keeps the defaults quietly; a broken one,
// or a value of the wrong kind or out of range, keeps that value's default
// and logs the file, the key and the problem.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "settings/weather.h"
#include "tochan/camera_modes_tochan.h"

namespace game {

struct TochanArenaSettings {
  float playerSpeed = 1.8f;                                                             // m/s at full throttle
  std::vector<eng::vec2> difficulties = {{0.8f, 1.1f}, {1.35f, 1.65f}, {1.7f, 1.95f}};  // m/s, per level
  float enemySpeed = 1.5f;                                                              // m/s without a run state
  float playerWheelRotation = 420.f;  // degrees per second at full throttle
  float enemyWheelRotation = -300.f;  // degrees per second (negative: it faces -z)
  int defaultEnemyEngineIndex = 3;
  std::vector<Weather> timesOfDay = {
      {{1.f, 0.96f, 0.88f, 1.f}, {0.5f, 0.5f, 0.5f, 1.f}, 1.f},
      {{1.f, 0.66f, 0.38f, 1.f}, {0.62f, 0.42f, 0.36f, 1.f}, 0.7f},
      {{0.2f, 0.25f, 0.45f, 1.f}, {0.05f, 0.06f, 0.13f, 1.f}, 0.22f},
  };
  std::vector<CameraModesTochan> cameraModes = {
      {{13.f, 4.4f, -0.5f}, {13.f, -90.f, 0.f}},
      {{4.5f, 4.2f, 18.f}, {13.f, 200.f, 0.f}},
      {{-13.f, 11.f, -15.f}, {30.f, 42.f, 0.f}},
  };

  // The settings in `path` over the defaults.
  static TochanArenaSettings Load(const std::string& path);
  // The same from a text (`name` is used in the log lines).
  static TochanArenaSettings Parse(const std::string& text, const std::string& name);
};

}  // namespace game
