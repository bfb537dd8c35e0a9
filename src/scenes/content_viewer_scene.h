#pragma once
// The content viewer (--scene 96): one tractor from the tractor list with the
// driver seated on it, and a row of one item list's templates beside it.
// What it shows is picked with environment variables, so screenshots of
// every tractor and every list can be taken from the command line:
//
//   TRACTOR_VIEWER_TRACTOR=3     the tractor index (default 0)
//   TRACTOR_VIEWER_LIST=Bumpers  the item list in the row (default Bumpers);
//                                "none" hides the row
//   TRACTOR_VIEWER_FOCUS=items   frame the row instead of the tractor
//   TRACTOR_VIEWER_DRESS=1       preview a set of parts on the tractor
//   TRACTOR_VIEWER_CYCLE=4       show the next tractor every 4 seconds
//   TRACTOR_VIEWER_VIEW=side     camera: threequarter (default), side, front, rear, top,
//                                close (the hands on the wheel), feet (on the pedals)
//
// In a window, the left / right keys step through the tractors and up / down
// through the lists.

#include "platform/core/scene_manager.h"

namespace game {

inline constexpr int kContentViewerScene = 96;
eng::SceneBuild BuildContentViewerScene(eng::Scene& scene);

}  // namespace game
