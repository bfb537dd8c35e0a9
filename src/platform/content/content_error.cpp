/*
 * Collects content problems, formats them as text, and builds the JSON pointers that say where
 * each one lies. Searching and listing both go through ContentError::ToString, so a search can
 * match the file, the pointer or the message.
 */
#include "platform/content/content_error.h"

namespace eng::content {

std::string ContentError::ToString() const {
  std::string out = file;
  if (!path.empty()) out += ": " + path;
  out += ": " + message;
  return out;
}

void ContentErrors::Add(std::string file, std::string path, std::string message) {
  errors_.push_back({std::move(file), std::move(path), std::move(message)});
}

bool ContentErrors::Contains(const std::string& text) const {
  for (const auto& e : errors_)
    if (e.ToString().find(text) != std::string::npos) return true;
  return false;
}

std::string ContentErrors::ToString() const {
  std::string out;
  for (const auto& e : errors_) out += e.ToString() + "\n";
  return out;
}

// Escapes in one pass, so an added '~' is not escaped again: 'a/b~c' under '/x' gives
// '/x/a~1b~0c'.
std::string JoinPath(const std::string& path, const std::string& key) {
  std::string out = path + "/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string JoinPath(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

}  // namespace eng::content
