#pragma once
// The level's music: one loop at a time. The level controller hands over the
// level's calm and battle loops at its start; the calm loop plays, the first
// attack on the player by an NPC switches to the battle loop, and after
// `quietSeconds` without one the calm loop comes back. Each switch fades the
// old loop out and the new one in over `fadeSeconds`. A level without a
// battle loop keeps its calm loop; one without loops stays silent.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioSource;
class GameObject;
class World;
}  // namespace engine

namespace game {

// Scene fields.
struct LevelMusicTuning {
  float quietSeconds = 12;  // without an attack on the player before the calm loop returns
  float fadeSeconds = 1.5f;  // of each switch
};

class LevelMusic : public engine::Component, public LevelMusicTuning {
 public:
  static constexpr const char* kTypeName = "LevelMusic";
  static void Reflect(engine::TypeBuilder<LevelMusic>& t);

  // The scene's music, or none.
  static LevelMusic* Find(engine::World& world);

  // Starts the level's music with the calm loop; either may be absent. From
  // here on the two loops' objects are switched on and off by this component.
  void Begin(engine::GameObject* calm, engine::GameObject* battle);
  // Every loop off, for good (the level ended).
  void End();
  // An NPC attacked the player just now.
  void NoteAttack();

  bool battle() const { return inBattle_; }

  void Update() override;

 private:
  struct Loop {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::AudioSource> source;
    float volume = 0;  // as the scene sets it
  };
  void SwitchTo(bool toBattle, const char* cause);
  void StepFade(double now);
  static void SetLevel(Loop& loop, float share);
  static void Emit(const Loop* now, const char* cause);

  Loop calm_, battle_;
  bool inBattle_ = false;
  bool ended_ = true;
  double lastAttack_ = 0;
  double fadeStart_ = 0;
  bool fading_ = false;
};

}  // namespace game
