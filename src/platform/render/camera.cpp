/*
 * Turns a camera's transform, lens settings and viewport into matrices, and converts points
 * between world, viewport and screen pixels. Enabled cameras sit in a shared registry, which the
 * main-camera lookup and the depth-sorted list read. The pixel rectangle and the view and
 * projection matrices are computed afresh from the current fields, so changing a field needs no
 * update call here. Drawing is handed to the current render system, and nothing happens when there
 * is none.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_system.h"

namespace eng {

using Registry = RenderRegistry<Camera>;

void Camera::OnEnable() { Registry::Add(this); }
void Camera::OnDisable() { Registry::Remove(this); }
// Removes the camera here too, so one destroyed without OnDisable having run leaves no dangling
// pointer in the registry.
Camera::~Camera() { Registry::Remove(this); }

Camera* Camera::main() {
  for (Camera* c : Registry::list())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = Registry::list();
  // Sorts a copy, so the registry's order is untouched; cameras of equal depth keep that order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Rect Camera::pixelRect() const {
  float w = targetTexture ? float(targetTexture->width()) : float(Screen::width());
  float h = targetTexture ? float(targetTexture->height()) : float(Screen::height());
  Rect r = rect;
  float x0 = std::clamp(r.x, 0.f, 1.f), y0 = std::clamp(r.y, 0.f, 1.f);
  // Clamps the edges, not the size: x -0.25 with width 0.5 leaves 0 to 0.25, or 200 pixels of 800.
  float x1 = std::clamp(r.x + r.width, 0.f, 1.f), y1 = std::clamp(r.y + r.height, 0.f, 1.f);
  return Rect{x0 * w, y0 * h, std::max(1.f, (x1 - x0) * w), std::max(1.f, (y1 - y0) * h)};
}
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }
float Camera::aspect() const {
  Rect r = pixelRect();
  return r.width / std::max(1.f, r.height);
}

mat4 Camera::worldToCameraMatrix() const {
  // Camera space keeps the engine's convention: x right, y up, z forward.
  const Transform* t = transform();
  mat4 m = glm::translate(mat4(1.f), t->position()) * glm::mat4_cast(t->rotation());
  return glm::inverse(m);
}

mat4 Camera::projectionMatrix() const {
  float n = std::max(1e-3f, nearClipPlane), f = std::max(n + 1e-3f, farClipPlane);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), aspect(), n, f);
}

vec3 Camera::WorldToViewportPoint(vec3 world) const {
  vec4 clip = viewProjectionMatrix() * vec4(world, 1);
  vec3 view = vec3(worldToCameraMatrix() * vec4(world, 1));
  // Under perspective a point in the camera's own plane has w 0; the tiny value avoids dividing by
  // zero.
  if (std::abs(clip.w) < 1e-9f) clip.w = 1e-9f;
  vec3 ndc = vec3(clip) / clip.w;
  return vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z);
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
  vec3 v = WorldToViewportPoint(world);
  Rect r = pixelRect();
  return vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

vec3 Camera::ScreenToWorldPoint(vec3 screen) const {
  Ray ray = ScreenPointToRay(vec2(screen));
  // z is the distance along the camera's forward axis, not along the ray.
  vec3 fwd = transform()->forward();
  // With the ray 60 degrees off forward, along is 0.5, so a depth of 10 needs 20 units of ray.
  float along = glm::dot(ray.direction, fwd);
  // Measured from the camera itself (the ray starts on the near plane).
  return transform()->position() + ray.direction * (screen.z / std::max(along, 1e-6f));
}

Ray Camera::ScreenPointToRay(vec2 screen) const {
  Rect r = pixelRect();
  vec2 ndc((screen.x - r.x) / r.width * 2 - 1, (screen.y - r.y) / r.height * 2 - 1);
  mat4 inv = glm::inverse(viewProjectionMatrix());
  vec4 a = inv * vec4(ndc, -1, 1), b = inv * vec4(ndc, 1, 1);
  vec3 pa = vec3(a) / a.w, pb = vec3(b) / b.w;
  return Ray{pa, glm::normalize(pb - pa)};
}

void Camera::Render() {
  if (RenderSystem* r = RenderSystem::Current()) r->RenderCamera(*this);
}

}  // namespace eng
