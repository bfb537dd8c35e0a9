#include "platform/content/engine_readers.h"

#include "platform/content/content_library.h"

namespace eng::content {

void RegisterEngineReaders(ContentLibrary& /*library*/) {}

}  // namespace eng::content
