/*
 * Converts points between world, viewport and screen space and builds the matching view and
 * projection matrices from the transform and the lens fields. The screen conversions go through
 * viewport space, so the perspective maths sits in WorldToViewportPoint and its inverse,
 * ViewportToWorldPoint. Enabling and disabling adds the camera to and removes it from its world's
 * RenderWorld, whose list Main searches.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/render/render_world.h"
#include "engine/services/application.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  const World* w = World::CurrentOrNull();
  return w ? Main(*w) : nullptr;
}

Camera* Camera::Main(const World& world) {
  const RenderWorld* rw = RenderWorld::Find(world);
  if (!rw) return nullptr;
  // The list holds references that may no longer resolve, hence the null check before the active
  // and tag tests.
  for (const Ref<Camera>& ref : rw->cameras())
    if (Camera* c = ref.get())
      if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

Vector2 Camera::screenSize() {
  return {static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
}

float Camera::aspect() const {
  const Vector2 s = screenSize();
  return s.x / s.y;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Only position and rotation enter the pose, so the object's scale never distorts the view.
  const glm::mat4 pose = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  // Left-handed to match the +Z forward view space, with depth mapped to -1..1.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 c = glm::inverse(transform().rotation()) * (world - transform().position());
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  // A point in the camera's own plane has no projection; it reports the centre with z 0 instead of
  // dividing by zero.
  if (c.z == 0) return {0.5f, 0.5f, 0};
  // With a 90 degree field of view t is 1, so a point 5 up and 10 ahead gives y = 0.5 * 0.5 + 0.5
  // = 0.75.
  return {c.x / (c.z * t * aspect()) * 0.5f + 0.5f, c.y / (c.z * t) * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  // v.z is a distance along the forward axis, not along the ray; at 0 every viewport point
  // collapses onto the camera position.
  const Vector3 c{(v.x * 2 - 1) * v.z * t * aspect(), (v.y * 2 - 1) * v.z * t, v.z};
  return transform().position() + transform().rotation() * c;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  const Vector2 screen = screenSize();
  return {v.x * screen.x, v.y * screen.y, v.z};
}
Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Vector2 screen = screenSize();
  return {s.x / screen.x, s.y / screen.y, s.z};
}
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  // The direction runs from the camera position to this point, so nearClipPlane must not be 0: the
  // two would coincide and leave nothing to normalise.
  const Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  return {onNear, glm::normalize(onNear - transform().position())};
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::OnEnable() { RenderWorld::Of(world()).Add(this); }
void Camera::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Find(world())) rw->Remove(this);
}

}  // namespace engine
