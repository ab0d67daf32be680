#pragma once
// Turns a moment of play into the level's progress: runs its scene calls
// (`onFire`) and, with `completesObjective`, completes the objective now to
// be done. It fires when
//   - the player (`enterTag`, "Player" by default; another tag such as the
//     pilot's), or the object named by `enterObject` (or anything under it),
//     enters its trigger volume;
//   - the player's use tap reaches it (`onUse`, the object tagged "Usable");
//   - the object it `watch`es is broken, detonated, killed (its health at 0)
//     or destroyed: gone, or switched off after it was seen on;
//   - a scene call or a script sends it "Fire";
//   - the level starts (`atStart`).
// On an objective's finish point it is armed only while that objective is
// the current one. It fires once unless `once` is off.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace game {

// Scene fields.
struct MissionTriggerTuning {
  std::string enterTag = "Player";          // who may walk in; empty: nobody by tag
  engine::Ref<engine::GameObject> enterObject;  // this one (or a child of it) instead of a tag
  bool onUse = false;                       // the use tap fires it
  engine::Ref<engine::GameObject> watch;    // fires when this one is broken, killed or gone
  bool atStart = false;                     // fires in its first frame
  bool completesObjective = false;          // completes the current objective
  bool once = true;                         // fires only the first time
  engine::Event onFire;                     // scene calls, run first
};

class MissionTrigger : public engine::Component, public MissionTriggerTuning {
 public:
  static constexpr const char* kTypeName = "MissionTrigger";
  static void Reflect(engine::TypeBuilder<MissionTrigger>& t);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // The use tap ("ActivateObject", sent up from the used object).
  void ActivateObject();
  // A scene call or script.
  void Fire();

  // How many times it fired.
  int fired() const { return fired_; }
  // Whether it may fire now (its objective is current; not spent).
  bool Armed() const;

 private:
  void FireBy(const char* by);
  bool Admits(const engine::GameObject& entering) const;
  bool WatchedGone();

  int fired_ = 0;
  bool watching_ = false;      // `watch` was set and is still to be seen go
  bool watchedSeen_ = false;   // the watched object has been seen switched on
};

}  // namespace game
