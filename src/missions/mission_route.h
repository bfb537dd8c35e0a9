#pragma once
// Mission routes written against the road network, so a route follows the
// road rather than cutting across fields: a leg runs along one road from
// its point nearest `from` to its point nearest `to` (either way along it),
// and a route is its legs one after the other. The result is the dense list
// of route points the mission runner puts on the guide line.

#include <string>
#include <vector>

#include "missions/mission_data.h"
#include "platform/core/math.h"

namespace game {

class RoadNetwork;
struct Road;

// The route points of `legs` in driving order, about one every two metres
// (the road's own samples). A leg on a road the network lacks is left out
// and named in `problems`.
std::vector<eng::vec3> RoutePoints(const RoadNetwork& roads, const std::vector<RouteLeg>& legs,
                                   std::vector<std::string>* problems = nullptr);
// Metres along `road` of its centre-line point nearest the ground point `p`.
float AlongRoad(const Road& road, eng::vec2 p);

}  // namespace game
