#pragma once
// Registration of the game's content readers (game_readers.cpp: components;
// game_lists.cpp: item lists, sound lists, the tractor list and sounds).

namespace eng::content {
class ContentLibrary;
}

namespace game {

void RegisterGameComponentReaders(eng::content::ContentLibrary& library);
void RegisterGameListKinds(eng::content::ContentLibrary& library);

}  // namespace game
