#pragma once
// The player's music controls for a driving panel: previous, play/pause and
// next around the song's name, on one small panel. The panel hides itself
// when the music folder has no song.

#include "platform/ui/ui_builder.h"

namespace game {

class SoundPlayer;

// Builds the controls under `parent` (size them with the returned node) and
// the SoundPlayer that drives them.
eng::ui::build::Node BuildMusicPlayerControls(eng::ui::build::Node parent, SoundPlayer** player = nullptr);

}  // namespace game
