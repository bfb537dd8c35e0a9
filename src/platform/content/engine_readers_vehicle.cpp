// Readers for the vehicle package's components (VehicleController,
// VehicleWheel and their settings).

#include "platform/content/content_library.h"

namespace eng::content {

void RegisterVehicleReaders(ContentLibrary& /*library*/) {}

}  // namespace eng::content
