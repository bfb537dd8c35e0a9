#pragma once
// Registers every scene of the game (the four numbered ones and the sandbox
// scenes reachable with --scene) with the runtime's scene manager.

namespace eng {
class Runtime;
}

namespace game {

void RegisterGameScenes(eng::Runtime& runtime);
// Run-wide objects that exist before the first scene (the run state).
void CreateRunObjects();

}  // namespace game
