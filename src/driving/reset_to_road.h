#pragma once
// Puts the player's tractor back on its wheels on the nearest road: for a
// tractor on its side or roof, stuck in a ditch or standing in deep water.
// The reset button and the R key call Reset(); the screen fades to black,
// the tractor (and a hitched trolley with what it carries) is set down on
// the road's centre line facing along the road the way it was heading, at
// rest, and the picture fades back in.
//
// Put it on the driving scene's canvas with `fader` (a full-screen image).

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace eng {
class Trailer;
class VehicleController;
}  // namespace eng
namespace eng::ui {
class Image;
}

namespace game {

class RoadNetwork;

class ResetToRoad final : public eng::Component {
 public:
  eng::Ref<eng::ui::Image> fader;        // black, full screen, hidden while idle
  eng::Ref<eng::VehicleController> car;  // empty: the scene's active player tractor
  float fadeSeconds = 0.25f;             // each way, real time
  bool busy() const { return busy_; }

  void Update() override;
  // Starts the fade and the move; does nothing while one is running.
  void Reset();
  // Whether the tractor needs help: on its side or roof, or deep in water.
  bool NeedsReset() const;

  // The move itself: sets the tractor down at rest on the road nearest to
  // it, in the next physics step. False when there is no road.
  static bool PutOnNearestRoad(eng::VehicleController& car, const RoadNetwork& roads);
  // Sets an unhitched trolley down behind the tractor, ready to hitch.
  static void PlaceBehind(eng::Trailer& trailer, eng::VehicleController& car);

 private:
  eng::Routine Run();
  eng::VehicleController* Car() const;
  void SetFade(float alpha);
  bool busy_ = false;
};

}  // namespace game
