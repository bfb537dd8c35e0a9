#pragma once
// Problems found in content files. Each names the file, the place inside it
// (a JSON pointer such as /templates/Bumper_Bull/children/Decal/mesh) and
// what is wrong, so an author can go straight to the line to fix.

#include <string>
#include <vector>

namespace eng::content {

struct ContentError {
  std::string file;     // as given to the loader (relative to the content folder when loaded from it)
  std::string path;     // JSON pointer inside the file; empty for whole-file problems
  std::string message;  // what is wrong, in plain words

  // "file: path: message" (the path part is left out when empty).
  std::string ToString() const;
};

class ContentErrors {
 public:
  void Add(std::string file, std::string path, std::string message);
  bool empty() const { return errors_.empty(); }
  size_t size() const { return errors_.size(); }
  const std::vector<ContentError>& all() const { return errors_; }
  const ContentError& operator[](size_t i) const { return errors_[i]; }
  // True when some error's formatted text contains `text`.
  bool Contains(const std::string& text) const;
  // Every error on its own line.
  std::string ToString() const;
  void Clear() { errors_.clear(); }

 private:
  std::vector<ContentError> errors_;
};

// Appends a key or an index to a JSON pointer, escaping '~' and '/' as the
// pointer syntax wants.
std::string JoinPath(const std::string& path, const std::string& key);
std::string JoinPath(const std::string& path, size_t index);

}  // namespace eng::content
