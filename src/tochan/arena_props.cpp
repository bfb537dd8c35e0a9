/*
 * Per-frame motion and light switching for the arena's scenery. Each component works alone from
 * its public fields, and the crowd and camera ease towards a target by a share of the remaining
 * gap per frame.
 */
#include "tochan/arena_props.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace game {

bool ArenaCrowd::cheering() const { return cheer && cheer->isPlaying(); }

void ArenaCrowd::Update() {
  const float dt = eng::Time::deltaTime();
  time_ += dt;
  const float target = cheering() ? 1.f : 0.f;
  // The clamp stops overshoot on long frames: at 0.02 s the gap closes by 8%, and from 0.25 s on
  // it closes completely.
  excitement_ += (target - excitement_) * std::clamp(dt * 4.f, 0.f, 1.f);
  const float height = idleHeight + (cheerHeight - idleHeight) * excitement_;
  const float rate = 5.f + 9.f * excitement_;  // radians per second
  for (Group& g : groups) {
    if (!g.root) continue;
    // Hops, not a sine sway: people push up and drop back.
    const float hop = std::abs(std::sin(time_ * rate * 0.5f + g.phase));
    eng::vec3 p = g.root->localPosition();
    // Height is set from baseY, not added to the current y, so hops cannot drift.
    p.y = g.baseY + hop * height;
    g.root->SetLocalPosition(p);
  }
}

void ArenaCameraFollow::LateUpdate() {
  if (!target) return;
  eng::vec3 p = transform()->position();
  const float want = target->position().z * share;
  p.z += (want - p.z) * std::clamp(eng::Time::deltaTime() * response, 0.f, 1.f);
  transform()->SetPosition(p);
}

void ArenaLamps::Update() {
  // Strictly below, so an ambient intensity equal to the threshold leaves the lamps off.
  const bool on = eng::RenderSettings::ambientIntensity < onBelowAmbient;
  for (auto& l : lights)
    if (l && l->enabled() != on) l->SetEnabled(on);
}

void SlowSpin::Update() { transform()->Rotate(axis * (degreesPerSecond * eng::Time::deltaTime()), eng::Space::Self); }

}  // namespace game
