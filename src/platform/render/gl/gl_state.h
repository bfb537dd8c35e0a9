#pragma once
// Internal to the GL backend: whether a GL context is current on this thread.
// Resources (textures, meshes) upload lazily only when it is, so the same
// scene code runs headless.

namespace eng::gl {

bool ContextReady();
void SetContextReady(bool ready);

}  // namespace eng::gl
