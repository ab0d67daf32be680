#pragma once
// The input kit's place in the frame: its edges and smoothed axes advance
// once per frame, before any other system or component reads them.
#include "engine/core/world.h"

namespace engine {

class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(World& world) : world_(world) {}
  int updateOrder() const override { return update_order::kSystemInput; }
  void BeginFrame() override;

 private:
  World& world_;
};

}  // namespace engine
