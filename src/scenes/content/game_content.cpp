/*
 * Owns the content library and takes it through its stages: the constructor registers kinds and
 * readers, files or texts are loaded, then Finish compiles them and runs the game's rules.
 * Problems from these stages collect in the library, and ok() and errors() read them from there.
 * One shipped instance sits in a process-wide slot, is filled on first use and published to
 * eng::Assets by name, and is dropped on a process-state reset. RequireShippedContent turns a
 * failed load into a quit request and a false result.
 */
#include "scenes/content/game_content.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/app/app.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/process_state.h"
#include "platform/render/material.h"
#include "scenes/content/game_readers.h"
#include "scenes/content/mission_readers.h"

namespace game {

using eng::content::ContentLibrary;
using eng::content::ContentTemplate;

// Runs in the GameContent constructor, so the kinds and readers are in place before any file is
// read.
void RegisterGameContent(ContentLibrary& library) {
  RegisterGameListKinds(library);
  RegisterGameComponentReaders(library);
  RegisterMissionContent(library);
}

const std::vector<std::string>& ContentFolders() {
  static const std::vector<std::string> folders = {"materials", "meshes",     "items",
                                                   "tractors",  "characters", "missions"};
  return folders;
}

GameContent::GameContent() : library_(std::make_unique<ContentLibrary>()) { RegisterGameContent(*library_); }
GameContent::~GameContent() = default;

void GameContent::Load(const std::string& contentFolder) {
  // Must come before the folders are read, because item icons are found by joining their path to
  // this root.
  library_->SetFileRoot(contentFolder);
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const std::string& folder : ContentFolders()) {
    std::string path = eng::Paths::Join(contentFolder, folder);
    // With the error_code overload a missing folder gives false instead of an exception, so it is
    // skipped without an error here.
    if (fs::is_directory(path, ec)) library_->LoadFolder(path, folder);
  }
  Finish(true);
}

void GameContent::LoadTexts(const std::vector<std::pair<std::string, std::string>>& files, bool runChecks) {
  for (const auto& [name, text] : files) library_->LoadText(name, text);
  Finish(runChecks);
}

void GameContent::Finish(bool runChecks) {
  library_->CompileAll();
  // The library is both source and report, so a broken game rule makes ok() false just like a
  // reading error.
  if (runChecks) CheckGameContent(*this, *library_);
}

std::shared_ptr<VehicleListSO> GameContent::vehicleList() const {
  return library_->Find<VehicleListSO>("vehicleLists", "Tractors");
}

std::shared_ptr<eng::Template> GameContent::driverTemplate() const {
  return library_->Find<ContentTemplate>("templates", "Driver");
}

std::shared_ptr<ContentTemplate> GameContent::Template(const std::string& name) const {
  return library_->Find<ContentTemplate>("templates", name);
}

std::shared_ptr<VehicleModificationProfile> GameContent::ItemList(const std::string& name) const {
  return library_->Find<VehicleModificationProfile>("itemLists", name);
}

// Names whose lookup gives null are skipped, so broken content still publishes what can be found.
// Templates go in under their base type, eng::Template.
void GameContent::Publish() const {
  for (const std::string& n : library_->Names("templates"))
    if (auto t = library_->Find<ContentTemplate>("templates", n)) eng::Assets::Add<eng::Template>(n, t);
  for (const std::string& n : library_->Names("materials"))
    if (auto m = library_->Find<eng::Material>("materials", n)) eng::Assets::Add<eng::Material>(n, m);
  for (const std::string& n : library_->Names("itemLists"))
    if (auto l = library_->Find<VehicleModificationProfile>("itemLists", n))
      eng::Assets::Add<VehicleModificationProfile>(n, l);
  for (const std::string& n : library_->Names("engineSoundLists"))
    if (auto l = library_->Find<EngineModificationProfile>("engineSoundLists", n))
      eng::Assets::Add<EngineModificationProfile>(n, l);
  for (const std::string& n : library_->Names("hornSoundLists"))
    if (auto l = library_->Find<HornModificationProfile>("hornSoundLists", n))
      eng::Assets::Add<HornModificationProfile>(n, l);
  for (const std::string& n : library_->Names("vehicleLists"))
    if (auto l = library_->Find<VehicleListSO>("vehicleLists", n)) eng::Assets::Add<VehicleListSO>(n, l);
}

namespace {
std::unique_ptr<GameContent>& ShippedContentSlot() {
  static std::unique_ptr<GameContent> content;
  return content;
}
// Exists for its initializer, which registers the reset at program start. After a reset the next
// ShippedContent() loads again, and references handed out earlier dangle.
[[maybe_unused]] const bool kResetRegistered =
    eng::ProcessState::AddReset("shipped content cache", [] { ShippedContentSlot().reset(); });
}  // namespace

const GameContent& ShippedContent() {
  std::unique_ptr<GameContent>& content = ShippedContentSlot();
  if (!content) {
    // The slot is filled before Load runs, so a nested ShippedContent() call gets this same object
    // instead of starting a second load.
    content = std::make_unique<GameContent>();
    content->Load(eng::Paths::contentPath());
    if (!content->ok())
      eng::Log::Error("the game content has " + std::to_string(content->errors().size()) + " problem(s):\n" +
                      content->errors().ToString());
    content->Publish();
  }
  return *content;
}

}  // namespace game

namespace game {

bool RequireShippedContent() {
  if (ShippedContent().ok()) return true;
  eng::Log::Error("the game cannot start with broken content; tractor --check-content lists the problems");
  eng::Application::Quit(1);
  return false;
}

}  // namespace game
