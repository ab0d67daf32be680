#pragma once
// Something drawn in the 3D view. Renderers of every kind derive from this,
// so `GetComponentsInChildren<Renderer>` finds every renderer under an
// object. A renderer draws while it is enabled and its object is active.
#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Component {
 public:
  // This renderer's own material.
  Material material;

  // World-space box around what it draws.
  virtual Bounds bounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Reports a bad asset once per renderer, naming the file and the object.
  void ReportBadAssets();

 private:
  bool reported_ = false;
};

}  // namespace engine
