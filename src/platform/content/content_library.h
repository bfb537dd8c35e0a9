#pragma once
// The content library: reads the JSON content files, keeps every named
// declaration (materials, meshes, object templates and whatever kinds the
// game adds, such as item lists), compiles each one the first time it is
// needed and reports every problem with its file and place.
//
//   ContentLibrary lib;                        // knows materials, meshes, templates
//   game::RegisterGameContent(lib);            // item lists, tractor list, game components
//   lib.LoadFolder(Paths::contentPath() + "/items", "items");
//   lib.CompileAll();
//   if (!lib.ok()) { Log::Error(lib.errors().ToString()); ... }
//   auto bumper = lib.Find<ContentTemplate>("templates", "Bumper_Bull");
//
// A file holds sections named after kinds, each a map of names to
// definitions; any file may hold any sections, and names are unique per kind
// across all files:
//   { "materials": { "RimPaint": {...} }, "templates": { "Rim_Star": {...} } }
//
// Declarations may refer to each other in any order and across files: a
// reference compiles its target on demand, and a cycle is an error. The
// format is documented in content/README.md.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/content/component_registry.h"
#include "platform/content/content_error.h"
#include "platform/content/fields.h"

namespace eng::content {

class ContentLibrary {
 public:
  ContentLibrary();  // with the engine's kinds and component readers
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  // A kind of declaration: files' `section` maps names to definitions that
  // `compile` turns into a T. `noun` names one in messages ("item list").
  template <class T>
  void AddKind(const std::string& section, const std::string& noun,
               std::function<std::shared_ptr<T>(Fields& definition, const std::string& name)> compile);
  // A kind found outside the files (sound clips by recipe name): `find`
  // answers the asset or null when there is none of that name.
  template <class T>
  void AddExternalKind(const std::string& section, const std::string& noun,
                       std::function<std::shared_ptr<T>(const std::string& name)> find);
  bool HasKind(const std::string& section) const { return kinds_.count(section) > 0; }

  // Folder that file references in content (pictures) are relative to;
  // LoadFolder sets it to its folder's parent when it is not set yet.
  void SetFileRoot(std::string folder) { fileRoot_ = std::move(folder); }
  const std::string& fileRoot() const { return fileRoot_; }

  ComponentRegistry& components() { return components_; }
  const ComponentRegistry& components() const { return components_; }

  // Reading: parses a file and indexes its declarations. `displayName` is the
  // name used in messages. False when the file itself had errors.
  bool LoadFile(const std::string& fsPath, const std::string& displayName);
  bool LoadText(const std::string& displayName, const std::string& text);
  // Every *.json file below `folder`, in path order; display names are
  // `displayPrefix` + "/" + the path inside the folder.
  void LoadFolder(const std::string& folder, const std::string& displayPrefix);

  // Compiles every declaration that was not compiled yet, so problems in
  // content nobody uses yet are found too.
  void CompileAll();

  // Per-library state a reader keeps across declarations (for example the
  // names already taken), made on first use.
  template <class T>
  T& ReaderState() {
    auto& slot = state_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }
  // Adds an error unless the very same one was reported already (a list
  // shared by several tractors is checked once per use).
  void AddErrorOnce(const std::string& file, const std::string& path, const std::string& message);

  const ContentErrors& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }
  // Lookups of names that were not found while some file did not parse:
  // not listed as errors, since the broken file may declare them, so one
  // syntax error reports itself instead of a cascade in other files.
  int unlistedMissingNames() const { return unlistedMissingNames_; }
  void AddError(const std::string& file, const std::string& path, const std::string& message) {
    errors_.Add(file, path, message);
  }

  // The compiled asset (compiling it now when needed); null when there is no
  // such declaration or it failed to compile.
  template <class T>
  std::shared_ptr<T> Find(const std::string& section, const std::string& name) {
    return std::static_pointer_cast<T>(FindImpl(section, name, typeid(T), nullptr, nullptr));
  }
  // Declared names of a kind, in the order they were read.
  std::vector<std::string> Names(const std::string& section) const;
  // The file that declares `name` (empty when none).
  std::string FileOf(const std::string& section, const std::string& name) const;

  // Used by Fields::Ref: resolves a reference made in `file` at `jsonPath`,
  // with the error reported there when it cannot be resolved.
  std::shared_ptr<void> Resolve(const std::string& section, const std::string& name, std::type_index type,
                                const std::string& file, const std::string& jsonPath);

 private:
  struct Kind {
    std::type_index type = typeid(void);
    std::string noun;
    std::function<std::shared_ptr<void>(Fields&, const std::string&)> compile;
    std::function<std::shared_ptr<void>(const std::string&)> find;  // external kinds
  };
  enum class State { Pending, Compiling, Done, Failed };
  struct Decl {
    const Json* json = nullptr;
    std::string file;
    std::string path;
    State state = State::Pending;
    std::shared_ptr<void> value;
  };
  struct Section {
    std::map<std::string, Decl> decls;
    std::vector<std::string> order;
  };
  void AddKindImpl(const std::string& section, Kind kind);
  void IndexDocument(const Json& doc, const std::string& displayName);
  // `file`/`jsonPath` (both null for a lookup from code) is where the
  // reference was made; problems resolving it are reported there.
  std::shared_ptr<void> FindImpl(const std::string& section, const std::string& name, std::type_index type,
                                 const std::string* file, const std::string* jsonPath);
  std::shared_ptr<void> Compile(const std::string& name, Decl& decl, Kind& kind);

  std::map<std::string, Kind> kinds_;
  std::map<std::string, Section> sections_;
  std::map<std::string, std::map<std::string, std::shared_ptr<void>>> externals_;
  std::vector<std::unique_ptr<Json>> documents_;  // declarations point into these
  ComponentRegistry components_;
  ContentErrors errors_;
  bool someFileUnreadable_ = false;
  int unlistedMissingNames_ = 0;
  std::string fileRoot_;
  std::map<std::type_index, std::shared_ptr<void>> state_;
};

template <class T>
void ContentLibrary::AddKind(const std::string& section, const std::string& noun,
                             std::function<std::shared_ptr<T>(Fields&, const std::string&)> compile) {
  Kind k;
  k.type = typeid(T);
  k.noun = noun;
  k.compile = [compile](Fields& f, const std::string& n) -> std::shared_ptr<void> { return compile(f, n); };
  AddKindImpl(section, std::move(k));
}

template <class T>
void ContentLibrary::AddExternalKind(const std::string& section, const std::string& noun,
                                     std::function<std::shared_ptr<T>(const std::string&)> find) {
  Kind k;
  k.type = typeid(T);
  k.noun = noun;
  k.find = [find](const std::string& n) -> std::shared_ptr<void> { return find(n); };
  AddKindImpl(section, std::move(k));
}

// Reads a JSON document the way content files are read: comments allowed,
// duplicate keys and syntax errors reported against `displayName`.
std::unique_ptr<Json> ParseContentJson(const std::string& text, const std::string& displayName, ContentErrors& errors);

}  // namespace eng::content
