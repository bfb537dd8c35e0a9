#pragma once
// The engine's own content kinds and component readers: materials, meshes
// composed from the procedural primitives, and the readers for the render,
// physics and vehicle-package components (MeshRenderer, Light, colliders,
// VehicleController, VehicleWheel, ...). ContentLibrary's constructor calls it.

namespace eng::content {

class ContentLibrary;
class Fields;
void RegisterEngineReaders(ContentLibrary& library);

}  // namespace eng::content
