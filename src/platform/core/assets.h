#pragma once
// Shared assets (materials, sprites, textures, clips, item lists, the tractor
// list) owned by the registry and handed out as shared pointers. Changing an
// asset in place changes it for everyone who holds it, which paint relies on.
// Loaders let `Load<T>("Mixers/mainAudioMixer")` create an asset on first use.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace eng {

class Assets {
 public:
  template <class T>
  static void Add(const std::string& name, std::shared_ptr<T> asset) {
    Store()[Key{typeid(T), name}] = std::move(asset);
  }
  // The registered asset, or the loader's result (cached), or null.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    Key key{typeid(T), name};
    auto it = Store().find(key);
    if (it != Store().end()) return std::static_pointer_cast<T>(it->second);
    auto loader = Loaders().find(std::type_index(typeid(T)));
    if (loader == Loaders().end()) return nullptr;
    auto made = loader->second(name);
    if (made) Store()[key] = made;
    return std::static_pointer_cast<T>(made);
  }
  template <class T>
  static void SetLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
    Loaders()[std::type_index(typeid(T))] = [loader](const std::string& n) -> std::shared_ptr<void> {
      return loader(n);
    };
  }
  template <class T>
  static bool Has(const std::string& name) {
    return Store().count(Key{typeid(T), name}) > 0;
  }
  static void Clear();
  // Forgets the assets and the loaders too (the process-state reset).
  static void Reset();

 private:
  struct Key {
    std::type_index type;
    std::string name;
    bool operator<(const Key& o) const { return type != o.type ? type < o.type : name < o.name; }
  };
  static std::map<Key, std::shared_ptr<void>>& Store();
  static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Loaders();
};

}  // namespace eng
