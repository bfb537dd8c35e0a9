#pragma once
namespace game {
// Entry point of the program (kept out of main.cpp so tests can link it).
int GameMain(int argc, char** argv);
}  // namespace game
