/*
 * Turns JSON content text into indexed declarations and compiles each into a shared asset on first
 * use. Loading parses the text, keeps the document alive and records where each accepted
 * declaration sits; nothing is compiled at that point. Find, Resolve and CompileAll go through
 * FindImpl, which checks the kind and its type, then answers the stored value or calls Compile,
 * whose reader may come back through Resolve for other declarations. The state kept on each
 * declaration makes that recursion end. Kinds must be registered before files are loaded, because
 * sections of unknown kinds are rejected while indexing.
 */
#include "platform/content/content_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/content/content_template.h"
#include "platform/content/engine_readers.h"
#include "platform/content/json_nesting.h"

namespace eng::content {

namespace {

// Tracks where the parser is, so a duplicate key can be reported with its
// JSON pointer (the DOM parser would silently keep the last value).
struct ParseTracker {
  struct Frame {
    bool isArray = false;
    std::set<std::string> keys;
    std::string key;  // objects: the key whose value is being read
    long index = -1;  // arrays: index of the element being read
  };
  std::vector<Frame> frames;
  std::vector<std::string> duplicates;  // "path: message"

  std::string Path() const {
    std::string p;
    for (const Frame& f : frames)
      p = f.isArray ? JoinPath(p, static_cast<size_t>(std::max(0L, f.index))) : JoinPath(p, f.key);
    return p;
  }
  // Moves the enclosing array on to its next element. Does nothing inside an object, where the key
  // event has already set the place.
  void ElementStarts() {
    if (!frames.empty() && frames.back().isArray) ++frames.back().index;
  }
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
        // Counts in the enclosing array, so it has to run before the new frame is pushed. For
        // [{},{}] the array's index goes from -1 to 0 and then to 1.
        ElementStarts();
        frames.push_back({});
        break;
      case E::array_start:
        ElementStarts();
        frames.push_back({true, {}, {}, -1});
        break;
      case E::object_end:
      case E::array_end:
        if (!frames.empty()) frames.pop_back();
        break;
      case E::key: {
        if (frames.empty()) break;
        std::string key = parsed.get<std::string>();
        Frame& f = frames.back();
        // Set before the duplicate check, since Path() has to end in the repeated key.
        f.key = key;
        if (!f.keys.insert(key).second)
          duplicates.push_back(Path() + "\t" + "duplicate key '" + key + "' (only one value would be kept)");
        break;
      }
      case E::value:
        ElementStarts();
        break;
    }
    return true;
  }
};

std::string CleanParseMessage(std::string what) {
  // "[json.exception.parse_error.101] parse error at line 3, ..." -> "parse error at line 3, ..."
  if (!what.empty() && what[0] == '[') {
    auto close = what.find("] ");
    if (close != std::string::npos) what = what.substr(close + 2);
  }
  return what;
}

// Levenshtein distance, for "did you mean" hints on misspelt names.
size_t EditDistance(const std::string& a, const std::string& b) {
  // Two rows of the distance table are enough, as each cell needs only its left, upper and
  // upper-left neighbours. Case is ignored: 'rimstar' against 'Rim_Star' costs one inserted '_',
  // so 1.
  std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t sub = prev[j - 1] + (std::tolower(a[i - 1]) == std::tolower(b[j - 1]) ? 0 : 1);
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
    }
    // The finished row becomes prev, which is why the result is read from prev; with an empty `a`
    // that is still the first row, giving b.size().
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

}  // namespace

std::unique_ptr<Json> ParseContentJson(const std::string& text, const std::string& displayName, ContentErrors& errors) {
  if (JsonNesting deep = JsonNestingProblem(text)) {
    errors.Add(displayName, deep.pointer, deep.message);
    return nullptr;
  }
  // Passed by std::ref below: the parser takes its callback by value, and a copy would keep the
  // duplicates it found to itself.
  ParseTracker tracker;
  auto doc = std::make_unique<Json>();
  try {
    *doc = Json::parse(text, std::ref(tracker), /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {
    errors.Add(displayName, "", "bad JSON: " + CleanParseMessage(e.what()));
    return nullptr;
  }
  bool ok = true;
  for (const std::string& d : tracker.duplicates) {
    auto tab = d.find('\t');
    errors.Add(displayName, d.substr(0, tab), d.substr(tab + 1));
    ok = false;
  }
  return ok ? std::move(doc) : nullptr;
}

ContentLibrary::ContentLibrary() {
  RegisterTemplateKind(*this);
  RegisterEngineReaders(*this);
}

ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::AddKindImpl(const std::string& section, Kind kind) { kinds_[section] = std::move(kind); }

bool ContentLibrary::LoadFile(const std::string& fsPath, const std::string& displayName) {
  std::ifstream in(fsPath, std::ios::binary);
  if (!in) {
    AddError(displayName, "", "cannot read the file");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(displayName, ss.str());
}

bool ContentLibrary::LoadText(const std::string& displayName, const std::string& text) {
  size_t before = errors_.size();
  ContentErrors parseErrors;
  auto doc = ParseContentJson(text, displayName, parseErrors);
  for (const auto& e : parseErrors.all()) errors_.Add(e.file, e.path, e.message);
  if (!doc) {
    // Set for nesting, syntax and duplicate-key errors alike, and it stays set: from now on
    // FindImpl counts missing names instead of reporting them, since this file may hold them.
    someFileUnreadable_ = true;
    return false;
  }
  // Each Decl points into its document, so the documents are held by unique_ptr: the vector may
  // grow without moving the Json itself.
  documents_.push_back(std::move(doc));
  IndexDocument(*documents_.back(), displayName);
  return errors_.size() == before;
}

void ContentLibrary::LoadFolder(const std::string& folder, const std::string& displayPrefix) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    AddError(displayPrefix, "", "the content folder " + folder + " does not exist");
    return;
  }
  if (fileRoot_.empty()) fileRoot_ = fs::path(folder).parent_path().string();
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  // Directory order is unspecified; sorting fixes which of two equal names is indexed first and so
  // which one is kept.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::string rel = fs::relative(f, folder, ec).generic_string();
    LoadFile(f.string(), displayPrefix.empty() ? rel : displayPrefix + "/" + rel);
  }
}

void ContentLibrary::IndexDocument(const Json& doc, const std::string& displayName) {
  if (!doc.is_object()) {
    AddError(displayName, "", std::string("a content file holds an object of sections, got ") + JsonTypeName(doc));
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& section = it.key();
    std::string sectionPath = JoinPath("", section);
    auto kind = kinds_.find(section);
    // Kinds with `find` live outside the files, so a section for one is refused like an unknown
    // name and left out of the list.
    if (kind == kinds_.end() || kind->second.find) {
      std::string known;
      for (const auto& [name, k] : kinds_)
        if (!k.find) known += (known.empty() ? "" : ", ") + name;
      AddError(displayName, sectionPath, "unknown section '" + section + "'; expected one of " + known);
      continue;
    }
    if (!it->is_object()) {
      AddError(displayName, sectionPath,
               std::string("expected an object of named ") + kind->second.noun + "s, got " + JsonTypeName(*it));
      continue;
    }
    Section& s = sections_[section];
    for (auto d = it->begin(); d != it->end(); ++d) {
      std::string path = JoinPath(sectionPath, d.key());
      if (d.key().empty()) {
        AddError(displayName, path, "a " + kind->second.noun + " needs a name");
        continue;
      }
      auto existing = s.decls.find(d.key());
      if (existing != s.decls.end()) {
        AddError(displayName, path,
                 kind->second.noun + " '" + d.key() + "' is declared twice (also in " + existing->second.file + ")");
        continue;
      }
      Decl decl;
      decl.json = &*d;
      decl.file = displayName;
      decl.path = path;
      s.decls.emplace(d.key(), std::move(decl));
      // The map sorts by name, so the reading order is kept separately for Names, CompileAll and
      // the spelling hints.
      s.order.push_back(d.key());
    }
  }
}

void ContentLibrary::AddErrorOnce(const std::string& file, const std::string& path, const std::string& message) {
  for (const ContentError& e : errors_.all())
    if (e.file == file && e.path == path && e.message == message) return;
  AddError(file, path, message);
}

// The null place silences only the lookup's own messages; errors inside a declaration are still
// recorded. Compiling may add an empty Section for a kind no file declares, and the loop can go on
// because inserting into a std::map leaves its iterators valid.
void ContentLibrary::CompileAll() {
  for (auto& [section, s] : sections_)
    for (const std::string& name : s.order) FindImpl(section, name, kinds_.at(section).type, nullptr, nullptr);
}

std::vector<std::string> ContentLibrary::Names(const std::string& section) const {
  auto it = sections_.find(section);
  return it == sections_.end() ? std::vector<std::string>{} : it->second.order;
}

std::string ContentLibrary::FileOf(const std::string& section, const std::string& name) const {
  auto it = sections_.find(section);
  if (it == sections_.end()) return {};
  auto d = it->second.decls.find(name);
  return d == it->second.decls.end() ? std::string{} : d->second.file;
}

std::shared_ptr<void> ContentLibrary::Resolve(const std::string& section, const std::string& name, std::type_index type,
                                              const std::string& file, const std::string& jsonPath) {
  return FindImpl(section, name, type, &file, &jsonPath);
}

std::shared_ptr<void> ContentLibrary::FindImpl(const std::string& section, const std::string& name,
                                               std::type_index type, const std::string* file,
                                               const std::string* jsonPath) {
  auto report = [&](const std::string& message) {
    // Lookups from code pass no place and so fail silently.
    if (file && jsonPath) AddError(*file, *jsonPath, message);
  };
  auto reportMissing = [&](const std::string& message) {
    if (someFileUnreadable_) {
      ++unlistedMissingNames_;
      return;
    }
    report(message);
  };
  auto k = kinds_.find(section);
  if (k == kinds_.end()) {
    report("nothing of kind '" + section + "' is known here");
    return nullptr;
  }
  Kind& kind = k->second;
  // Values are stored as shared_ptr<void>, and Find casts them back unchecked. This comparison is
  // what keeps a caller from getting an asset as the wrong type.
  if (kind.type != type) {
    report("a " + kind.noun + " cannot be used for this field");
    return nullptr;
  }
  if (kind.find) {
    auto& cache = externals_[section];
    auto hit = cache.find(name);
    if (hit != cache.end() && hit->second) return hit->second;
    auto found = kind.find(name);
    if (!found) {
      reportMissing("no " + kind.noun + " named '" + name + "'");
      return nullptr;
    }
    // Only hits are stored, so a name that was missing is asked for again next time.
    cache[name] = found;
    return found;
  }
  Section& s = sections_[section];
  auto d = s.decls.find(name);
  if (d == s.decls.end()) {
    std::string best;
    // Compared with <, so hints reach names at most 2 edits away; on a tie the one read first
    // stays.
    size_t bestDistance = 3;  // only suggest names that are nearly the same
    for (const std::string& other : s.order) {
      size_t dist = EditDistance(name, other);
      if (dist < bestDistance) bestDistance = dist, best = other;
    }
    reportMissing("no " + kind.noun + " named '" + name + "'" +
                  (best.empty() ? "" : " (did you mean '" + best + "'?)"));
    return nullptr;
  }
  Decl& decl = d->second;
  switch (decl.state) {
    case State::Done:
      return decl.value;
    case State::Failed:
      return nullptr;  // its own errors were reported where it is declared
    case State::Compiling:
      // Reached when A refers to B and B back to A: A is still compiling. The error lands on B's
      // reference, and that lookup answers null.
      report(kind.noun + " '" + name + "' is used inside itself");
      return nullptr;
    case State::Pending:
      break;
  }
  return Compile(name, decl, kind);
}

std::shared_ptr<void> ContentLibrary::Compile(const std::string& name, Decl& decl, Kind& kind) {
  // Must come before the reader runs, or a cycle would recurse without end instead of being caught
  // in FindImpl.
  decl.state = State::Compiling;
  std::shared_ptr<void> value;
  {
    Fields def(*this, decl.json, decl.file, decl.path, kind.noun + " '" + name + "'");
    if (def.valid()) value = kind.compile(def, name);
  }  // unknown fields are reported here
  decl.value = value;
  // Done means a value came back, not that no error was added: a kind may report problems and
  // still answer a value, as templates do.
  decl.state = value ? State::Done : State::Failed;
  return value;
}

}  // namespace eng::content
