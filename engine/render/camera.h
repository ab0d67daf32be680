#pragma once
// A view into the scene. The main camera is the first active, enabled
// camera tagged "MainCamera" (in the order the cameras were enabled);
// switching cameras is done by activating and deactivating their objects.
//
// Spaces: viewport points run from (0, 0) at the bottom left to (1, 1) at
// the top right, with z the distance in front of the camera along its
// forward axis; screen points are viewport points times the screen size in
// pixels. The camera looks along its transform's +Z with +Y up.
// `fieldOfView` is the vertical angle in degrees.
#include "engine/core/component.h"
#include "engine/math/ray.h"
#include "engine/math/types.h"

namespace engine {

// How a camera starts its picture: the scene's sky colour, its own
// background colour, only a fresh depth (drawn over the cameras before it),
// or nothing at all.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <class E>
struct EnumNames;
template <>
struct EnumNames<CameraClearFlags> {
  static constexpr const char* names[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";
  static void Reflect(TypeBuilder<Camera>& t);

  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Cameras draw in increasing depth; a later one draws over an earlier one.
  float depth = 0;
  int cullingMask = -1;  // layers drawn
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The current world's main camera, or null.
  static Camera* main();
  static Camera* Main(const World& world);

  // Size in pixels of the screen the cameras draw to (Application's screen size).
  static Vector2 screenSize();

  float aspect() const;
  // World to camera space (+Z forward) and camera space to clip space
  // (OpenGL clip conventions: visible depth -w..w).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point, direction of unit length.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
