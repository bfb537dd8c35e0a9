#pragma once
// Draws a whole text into its own texture with the shaping text engine, for
// world-space text (signs and read-outs in the 3D scene): Hindi shapes
// correctly there too. Installed as TextMesh's rasteriser at start-up.

#include <memory>

#include "platform/render/text_mesh.h"

namespace eng {

std::shared_ptr<Texture> RasterizeShapedText(const TextRasterRequest& request);
void InstallShapingTextRasterizer();

}  // namespace eng
