#pragma once
// Internal: the descriptions (GLSL bodies and render state) of the built-in
// shaders listed in material.h.

#include <vector>

#include "platform/render/material.h"

namespace eng {

std::vector<ShaderDesc> BuiltinShaderDescs();

}  // namespace eng
