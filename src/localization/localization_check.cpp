/*
 * Checks the language tables against each other and gathers the problems in one list instead of
 * stopping at the first bad file. ReadKeys loads a table, reports what is wrong with it and
 * returns its usable keys. CheckLocalizationTables then compares each later table with the first
 * one in kLanguages, in both directions.
 */
#include "localization/localization_check.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "localization/localization_manager.h"
#include "platform/content/json_nesting.h"

namespace game {
namespace {

// Keys of one table in file order; problems go to `out`.
std::vector<std::string> ReadKeys(const std::string& path, std::vector<LocalizationProblem>& out) {
  std::vector<std::string> keys;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.push_back({path, "", "the language table is missing"});
    return keys;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The nesting is checked on the raw text, before the parser builds a document from it.
  if (eng::content::JsonNesting deep = eng::content::JsonNestingProblem(text.str())) {
    out.push_back({path, deep.pointer, deep.message});
    return keys;
  }
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) {
    out.push_back({path, "", "not valid JSON"});
    return keys;
  }
  if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
    out.push_back({path, "/items", "expected an object with an array \"items\""});
    return keys;
  }
  std::map<std::string, size_t> seen;
  const auto& items = doc["items"];
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string at = "/items/" + std::to_string(i);
    const auto& item = items[i];
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("value") ||
        !item["value"].is_string()) {
      out.push_back({path, at, "an item needs a text \"key\" and a text \"value\""});
      continue;
    }
    const std::string key = item["key"].get<std::string>();
    // The first use of a key wins. If items 2 and 5 share one, the problem is placed at
    // /items/5/key and names /items/2.
    if (auto [it, fresh] = seen.emplace(key, i); !fresh) {
      out.push_back({path, at + "/key", "the key \"" + key + "\" repeats /items/" + std::to_string(it->second)});
      continue;
    }
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

std::vector<LocalizationProblem> CheckLocalizationTables(const std::string& contentFolder) {
  std::vector<LocalizationProblem> problems;
  std::vector<std::vector<std::string>> tables;
  std::vector<std::string> paths;
  for (const Language& language : kLanguages) {
    paths.push_back(contentFolder + "/localization/" + language.fileName);
    // An unreadable table still adds an empty list, which keeps tables and paths in step by index.
    tables.push_back(ReadKeys(paths.back(), problems));
  }
  // If the first table could not be read, this set is empty and each key of the others is reported
  // as not in it.
  const std::set<std::string> reference(tables[0].begin(), tables[0].end());
  for (size_t t = 1; t < tables.size(); ++t) {
    const std::set<std::string> keys(tables[t].begin(), tables[t].end());
    for (const std::string& k : reference)
      if (!keys.count(k))
        problems.push_back({paths[t], "/items", "no text for \"" + k + "\" (" + paths[0] + " has it)"});
    for (const std::string& k : keys)
      if (!reference.count(k)) problems.push_back({paths[t], "/items", "\"" + k + "\" is not in " + paths[0]});
  }
  return problems;
}

}  // namespace game
