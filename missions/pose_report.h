#pragma once
// Pose reports of a gameplay scene, for tests and bots: "TracePose SECONDS"
// writes the player's pose (`player_pose`: the active character) and
// "TraceNpcs SECONDS" every live NPC's (`npc_pose`), every SECONDS of
// unscaled time from now on (0 stops). Nothing is written without a trace.
#include <vector>

#include "engine/core/component.h"

namespace game {

class AI;

class PoseReport : public engine::Component {
 public:
  static constexpr const char* kTypeName = "PoseReport";
  static void Reflect(engine::TypeBuilder<PoseReport>& t);

  void TracePose(float seconds);
  void TraceNpcs(float seconds);
  void Update() override;

 private:
  struct Schedule {
    double every = 0;
    double next = 0;
    void Start(float seconds);
    bool Due();
  };
  void EmitPlayer() const;
  void EmitNpcs();

  Schedule player_;
  Schedule npcs_;
  std::vector<AI*> found_;  // reused: nothing allocated once it has grown
};

}  // namespace game
