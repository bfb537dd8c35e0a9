/*
 * Lists lights while they are enabled; the destructor also removes them, so all() keeps no pointer
 * to a destroyed light.
 */
#include "platform/render/light.h"

#include "platform/render/render_registry.h"

namespace eng {

using Registry = RenderRegistry<Light>;
void Light::OnEnable() { Registry::Add(this); }
void Light::OnDisable() { Registry::Remove(this); }
Light::~Light() { Registry::Remove(this); }
const std::vector<Light*>& Light::all() { return Registry::list(); }

}  // namespace eng
