#pragma once
// Internal: the enabled instances of a render component type, in the order
// they were enabled, so the renderer never searches the whole scene.

#include <algorithm>
#include <vector>

namespace eng {

template <class T>
class RenderRegistry {
 public:
  static std::vector<T*>& list() {
    static std::vector<T*> items;
    return items;
  }
  static void Add(T* t) {
    auto& l = list();
    if (std::find(l.begin(), l.end(), t) == l.end()) l.push_back(t);
  }
  static void Remove(T* t) {
    auto& l = list();
    // Scene unloads remove renderers newest first, so search from the back.
    for (size_t i = l.size(); i-- > 0;)
      if (l[i] == t) {
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
};

}  // namespace eng
