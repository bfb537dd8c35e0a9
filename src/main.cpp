// The tractor game's program: the engine's app loop with the game's scenes
// and tool modes plugged in.

#include "scenes/game_main.h"

int main(int argc, char** argv) { return game::GameMain(argc, argv); }
