// A decal picture as the player drops it in the data folder: the header is
// read first, then decoded within the limits, or refused with a reason.

#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/render/texture_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  int w = 0, h = 0;
  (void)eng::TextureRequest::ReadPngSize(data, size, w, h);
  std::string error;
  eng::TextureRequestLimits limits;
  limits.maxWidth = limits.maxHeight = 1024;  // keep each run small
  auto texture = eng::TextureRequest::Load(fuzz::ScratchFile("wooferTex.png", data, size), limits, error);
  if (!texture && error.empty()) __builtin_trap();  // a refusal always says why
  // Icons and other textures from bytes go through the same decoder.
  (void)eng::Texture::FromMemory(data, size, "fuzz");
  return 0;
}
