#pragma once
// A moving platform or lift that carries the player: the walker parents the
// body and the camera object to whatever it lands on that carries this link
// (found by cross-cast, `obj->GetComponent<game::PlatformLink>()`), and gives
// them back to their own parents when it steps off. The movers derive from it.
namespace game {

class PlatformLink {
 public:
  // Whether a body landing on it now rides along.
  virtual bool carriesRiders() const { return true; }

 protected:
  ~PlatformLink() = default;
};

}  // namespace game
