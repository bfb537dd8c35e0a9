// The content loader on a hostile file: every reader of the game's kinds
// (materials, meshes, templates, item lists, tractors, missions) must report
// problems as errors, never crash or hang.

#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "scenes/content/game_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  game::GameContent content;
  content.LoadTexts({{"fuzz.json", std::string(reinterpret_cast<const char*>(data), size)}});
  (void)content.errors().ToString();
  return 0;
}
