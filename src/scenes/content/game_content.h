#pragma once
// The game's content: the content library with the game's kinds (item lists,
// sound lists, the tractor list) and component readers (VehicleProfile and
// the components the part templates carry), loaded from the content folder.
//
//   const game::GameContent& c = game::ShippedContent();   // loads once
//   auto tractors = c.vehicleList();                       // VehicleListSO
//   eng::Instantiate(*c.driverTemplate());
//
// Loading checks everything and then builds every tractor and part once to
// check what the profile relies on (defaults that must exist, children the
// slot operations look up); any problem makes ok() false and is listed in
// errors(), and the game refuses to start with that list.

#include <memory>
#include <string>
#include <vector>

#include "platform/content/content_library.h"
#include "platform/content/content_template.h"
#include "vehicle/sound_modification_profile.h"
#include "vehicle/vehicle_modification_profile.h"

namespace game {

// Adds the game's kinds and component readers to a library.
void RegisterGameContent(eng::content::ContentLibrary& library);

class GameContent {
 public:
  GameContent();
  ~GameContent();

  // Reads the content folders below `contentFolder`, compiles everything and
  // runs the game's checks (which build each tractor and part once in the
  // current runtime, or a private one when there is none).
  void Load(const std::string& contentFolder);
  // For tests: content from texts instead of the folder (name -> text).
  void LoadTexts(const std::vector<std::pair<std::string, std::string>>& files, bool runChecks = true);

  bool ok() const { return library_->ok(); }
  const eng::content::ContentErrors& errors() const { return library_->errors(); }
  eng::content::ContentLibrary& library() const { return *library_; }

  // The tractor list "Tractors" (null when missing).
  std::shared_ptr<VehicleListSO> vehicleList() const;
  // The driver figure "Driver" (null when missing).
  std::shared_ptr<eng::Template> driverTemplate() const;
  std::shared_ptr<eng::content::ContentTemplate> Template(const std::string& name) const;
  std::shared_ptr<VehicleModificationProfile> ItemList(const std::string& name) const;

  // Registers the lists, templates and materials with eng::Assets under
  // their names, for code that finds assets by name.
  void Publish() const;

 private:
  void Finish(bool runChecks);
  std::unique_ptr<eng::content::ContentLibrary> library_;
};

// The folders of the content folder the loader reads.
const std::vector<std::string>& ContentFolders();

// The shipped content, loaded from eng::Paths::contentPath() on first use.
const GameContent& ShippedContent();
// Loads the shipped content; when it has problems, logs them and asks the
// program to quit with exit code 1 (the game does not start half-built).
bool RequireShippedContent();

// Checks the game's rules on loaded content (ContentLoader::Load runs it).
void CheckGameContent(const GameContent& content, eng::content::ContentLibrary& report);

}  // namespace game
