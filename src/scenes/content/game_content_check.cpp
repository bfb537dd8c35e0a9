// The game's rules for its content beyond what each reader checks: the
// tractor list and what every tractor template carries, and the driver.

#include "platform/content/content_template.h"
#include "scenes/content/game_content.h"

namespace game {

using eng::content::ContentLibrary;
using eng::content::ContentTemplate;

// Adds what it finds to the report and carries on, so a missing tractor list does not hide a
// problem with the driver.
void CheckGameContent(const GameContent& content, ContentLibrary& report) {
  ContentLibrary& lib = content.library();
  auto list = content.vehicleList();
  if (!list) {
    report.AddError("tractors/tractor_list.json", "",
                    "there is no tractor list: declare \"vehicleLists\": { \"Tractors\": ... } in this file");
  } else if (list->vehicleTemplates.empty()) {
    report.AddError(lib.FileOf("vehicleLists", "Tractors"), "/vehicleLists/Tractors/vehicleTemplates",
                    "the tractor list is empty");
  }
  if (list) {
    for (const auto& entry : list->vehicleTemplates) {
      auto t = std::dynamic_pointer_cast<ContentTemplate>(entry);
      // An entry that is null or not a ContentTemplate has no nodes to inspect here, so it is
      // passed over.
      if (!t) continue;
      std::string file = lib.FileOf("templates", t->name());
      std::string path = "/templates/" + t->name();
      // A template may stand in the list twice; reporting once keeps its problems from being
      // repeated.
      auto problem = [&](const std::string& message) { report.AddErrorOnce(file, path, message); };
      if (!t->nodes()[0].Has("VehicleProfile")) problem("a tractor needs a VehicleProfile on its root");
      // The controller and wheel rules apply when the library has a reader for VehicleController,
      // so a library set up without one can still pass. The wheel count is exact: three fail and
      // so do five.
      if (lib.components().Find("VehicleController")) {
        if (!t->nodes()[0].Has("VehicleController")) problem("a tractor needs a VehicleController on its root");
        if (t->Count("VehicleWheel") != 4)
          problem("a tractor needs four VehicleWheels, it has " + std::to_string(t->Count("VehicleWheel")));
      }
      // The wheelie pose and the Tochan reset look these up by name.
      for (const char* child : {"ChassisOffset", "ChassisOffset/FL_WheelOffset", "ChassisOffset/FR_WheelOffset"})
        if (t->FindNode(child) < 0) problem(std::string("a tractor needs the child \"") + child + "\"");
    }
  }
  // Unlike the tractor rules, which look at the root node, the driver's two components are counted
  // over the template and need not sit on the root.
  auto driver = content.Template("Driver");
  if (!driver) {
    report.AddError("characters/driver.json", "",
                    "there is no driver figure: declare the template \"Driver\" in this file");
  } else {
    std::string file = lib.FileOf("templates", "Driver");
    if (!driver->Count("CharacterManager"))
      report.AddError(file, "/templates/Driver", "the driver needs a CharacterManager");
    if (!driver->Count("Animator")) report.AddError(file, "/templates/Driver", "the driver needs an Animator");
  }
}

}  // namespace game
