#pragma once
// Content kinds and component readers of the missions: the mission list,
// the cargo, the destination marker and failure zones.

namespace eng::content {
class ContentLibrary;
}

namespace game {

void RegisterMissionContent(eng::content::ContentLibrary& library);

}  // namespace game
