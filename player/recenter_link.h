#pragma once
// The world's shift back toward the origin, as the camera sees it: the
// component that shifts the world sits on the player object and publishes
// when it last did, and the camera's body follow jumps instead of smoothing
// for a moment after (found by cross-cast, `obj->GetComponent<game::RecenterLink>()`).
namespace game {

class RecenterLink {
 public:
  double worldRecenterTime = -16;  // time of the last shift

 protected:
  virtual ~RecenterLink() = default;
};

}  // namespace game
