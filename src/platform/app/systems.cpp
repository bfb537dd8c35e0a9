#include "platform/app/host.h"
#include "platform/core/runtime.h"

namespace eng {

// Each engine service adds its system here, in frame order (input before
// the UI, the renderer before the UI overlay). Keep one block per service.
std::unique_ptr<Host> InstallEngineSystems(Runtime& /*runtime*/, const AppOptions& /*options*/) {
  std::unique_ptr<Host> host = std::make_unique<HeadlessHost>();
  return host;
}

}  // namespace eng
