/*
 * Finds the live components of a given interface on an object and calls them. Handlers does the
 * filtering, GetEventHandler climbs the parents until it finds a match, and ExecuteHierarchy joins
 * that search to Execute, so one object receives the event and its ancestors do not.
 */
#pragma once
// Template bodies of the event delivery helpers (included by event_system.h).

#include <vector>

#include "platform/core/game_object.h"

namespace eng::ui::events {

namespace detail {
template <class H>
std::vector<H*> Handlers(GameObject* go) {
  std::vector<H*> out;
  if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return out;
  for (const auto& c : go->components()) {
    // Disabled components are skipped, so an event passes through them to a handler further up.
    if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
  }
  return out;
}
}  // namespace detail

template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (!detail::Handlers<H>(t->gameObject()).empty()) return t->gameObject();
  return nullptr;
}

template <class H, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
  auto handlers = detail::Handlers<H>(go);
  // Refs are taken before the first call, since the raw handler pointers cannot show that a
  // component has gone.
  std::vector<Ref<Component>> alive;
  for (H* h : handlers) alive.emplace_back(dynamic_cast<Component*>(h));
  for (size_t i = 0; i < handlers.size(); ++i)
    if (alive[i]) fn(handlers[i]);  // an earlier handler may have destroyed it
  return !handlers.empty();
}

template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace eng::ui::events
