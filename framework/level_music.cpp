#include "framework/level_music.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "framework/trace_kinds.h"

namespace game {

void LevelMusic::Reflect(engine::TypeBuilder<LevelMusic>& t) {
  ZORN_FIELD(t, quietSeconds);
  ZORN_FIELD(t, fadeSeconds);
}

LevelMusic* LevelMusic::Find(engine::World& world) { return world.FindObjectOfType<LevelMusic>(true); }

void LevelMusic::Begin(engine::GameObject* calm, engine::GameObject* battle) {
  auto take = [](Loop& loop, engine::GameObject* o) {
    loop.object = o;
    loop.source = o ? o->GetComponent<engine::AudioSource>() : nullptr;
    if (engine::AudioSource* s = loop.source.get()) loop.volume = s->volume;
    if (o) o->SetActive(false);
  };
  take(calm_, calm);
  take(battle_, battle == calm ? nullptr : battle);
  ended_ = false;
  inBattle_ = false;
  fading_ = false;
  if (engine::GameObject* o = calm_.object.get()) {
    SetLevel(calm_, 1);
    o->SetActive(true);
  }
  Emit(calm_.object ? &calm_ : nullptr, "start");
}

void LevelMusic::End() {
  for (Loop* loop : {&calm_, &battle_}) {
    if (engine::GameObject* o = loop->object.get()) o->SetActive(false);
    SetLevel(*loop, 1);
  }
  if (!ended_) Emit(nullptr, "level_end");
  ended_ = true;
  fading_ = false;
}

void LevelMusic::NoteAttack() {
  if (ended_) return;
  lastAttack_ = world().time().time;
  if (!inBattle_ && battle_.object) SwitchTo(true, "battle");
}

void LevelMusic::Update() {
  if (ended_) return;
  const double now = world().time().time;
  if (inBattle_ && now - lastAttack_ >= quietSeconds) SwitchTo(false, "quiet");
  StepFade(now);
}

void LevelMusic::StepFade(double now) {
  if (!fading_) return;
  Loop& in = inBattle_ ? battle_ : calm_;
  Loop& out = inBattle_ ? calm_ : battle_;
  const float share = fadeSeconds > 0 ? static_cast<float>(std::clamp((now - fadeStart_) / fadeSeconds, 0.0, 1.0)) : 1;
  SetLevel(in, share);
  SetLevel(out, 1 - share);
  if (share < 1) return;
  if (engine::GameObject* o = out.object.get()) o->SetActive(false);
  SetLevel(out, 1);
  fading_ = false;
}

void LevelMusic::SwitchTo(bool toBattle, const char* cause) {
  Loop& in = toBattle ? battle_ : calm_;
  inBattle_ = toBattle;
  fadeStart_ = world().time().time;
  fading_ = true;
  // A loop still fading out plays on and fades back in from silence.
  if (engine::GameObject* o = in.object.get()) {
    SetLevel(in, 0);
    o->SetActive(true);
  }
  Emit(in.object ? &in : nullptr, cause);
  StepFade(fadeStart_);
}

void LevelMusic::SetLevel(Loop& loop, float share) {
  if (engine::AudioSource* s = loop.source.get()) s->volume = loop.volume * share;
}

void LevelMusic::Emit(const Loop* now, const char* cause) {
  if (!engine::trace::On()) return;
  const engine::GameObject* o = now ? now->object.get() : nullptr;
  engine::trace::Emit(kinds::Music, {{"loop", o ? o->name : std::string()}, {"cause", cause}});
}

}  // namespace game
