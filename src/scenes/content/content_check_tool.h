#pragma once
// `tractor --check-content`: reads every content file, checks it, then
// builds every tractor in a headless engine, lets it start (which places its
// default parts) and puts every part of every list on it once. Any problem
// is printed as "file: /json/pointer: what is wrong" and the exit code is 1.

#include <string>

namespace eng::content {
class ContentLibrary;
}

namespace game {

class GameContent;

// Builds every tractor of the list and every item of its lists in the
// current runtime; problems (and error lines logged meanwhile) go to `report`.
void CheckContentInstances(const GameContent& content, eng::content::ContentLibrary& report);

int RunContentCheck(const std::string& contentFolder);

}  // namespace game
