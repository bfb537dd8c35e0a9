#include "platform/core/assets.h"

namespace eng {

std::map<Assets::Key, std::shared_ptr<void>>& Assets::Store() {
  static std::map<Key, std::shared_ptr<void>> store;
  return store;
}

std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Assets::Loaders() {
  static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
  return loaders;
}

void Assets::Clear() { Store().clear(); }

void Assets::Reset() {
  // Moved out first: an asset's destructor may look assets up.
  auto store = std::move(Store());
  auto loaders = std::move(Loaders());
  Store().clear();
  Loaders().clear();
}

}  // namespace eng
