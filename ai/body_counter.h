#pragma once
// A group that counts the dead bodies lying under it (a mission's wave). A
// body's removal asks the nearest one among its parents, once, when it
// first runs; the ai folder does not know who counts or why.
namespace engine {
class GameObject;
}

namespace game {

class BodyCounter {
 public:
  virtual ~BodyCounter() = default;
  virtual void CountBody(const engine::GameObject& body) = 0;
};

}  // namespace game
