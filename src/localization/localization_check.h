#pragma once
// Checks the shipped language tables: each file reads as {"items": [...]}
// of text keys and values, no key repeats within a file (a JSON array would
// take a repeat silently and the later text would win unseen), and every
// language has exactly the keys of the first one.

#include <string>
#include <vector>

namespace game {

struct LocalizationProblem {
  std::string file, pointer, message;
};

std::vector<LocalizationProblem> CheckLocalizationTables(const std::string& contentFolder);

}  // namespace game
