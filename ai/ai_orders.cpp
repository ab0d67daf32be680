// What an ally says and does when the player presses use on it: follow or
// stay, and the joke after a long run of rapid presses.
#include "ai/ai.h"
#include "ai/trace_kinds.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace game {

// One press feeds two separate counters: the follow or stay switch accepts a press only after more
// than 0.5 s, while the joke counts presses that come faster than that.
void AI::CommandNPC() {
  const float now = Now();
  if (factionNum == 1 && followOnUse && now > commandedTime + 0.5f) {
    orderedMove = false;
    // GoToPosition may have set this with no turn running, and the turn started below would then
    // end at once.
    cancelRotate = false;
    commandedTime = now;
    if (attackFinished && !turning)
      if (const engine::Transform* p = playerTransform.get()) StartRotateTowards(p->position(), 10, 2, false);
    if (followPlayer) {
      Say(stayFx1, stayFx2);
      // The spot where the NPC stops becomes its home, so StandWatch does not walk it back to an
      // older one.
      startPosition = transform().position();
      followPlayer = false;
    } else {
      Say(followFx1, followFx2);
      followPlayer = true;
    }
    if (engine::trace::On())
      engine::trace::Emit(kinds::NpcOrder,
                          {{"object", gameObject().Path()}, {"order", followPlayer ? "follow" : "stay"}});
  }

  if (jokeFx && factionNum == 1 && followOnUse) {
    if (jokeCount == 0) talkedTime = now;
    // Each press must come within 0.5 s of the one before. With jokeActivate at 33 the 34th press
    // tells the joke; a late press resets the count to 0 and is not counted itself.
    if (now < talkedTime + 0.5f) {
      talkedTime = now;
      jokeCount += 1;
      if (jokeCount > jokeActivate) {
        const auto& clip = jokeFx2 && engine::Random::Value() <= 0.5f ? jokeFx2 : jokeFx;
        PlayVoice(clip);
        jokePlaying = now;
        jokeCount = 0;
        if (engine::trace::On())
          engine::trace::Emit(kinds::NpcOrder, {{"object", gameObject().Path()}, {"order", "joke"}});
      }
    } else {
      jokeCount = 0;
    }
  }
}

void AI::Say(const std::shared_ptr<const engine::AudioClip>& a, const std::shared_ptr<const engine::AudioClip>& b) {
  if (!a && !b) return;
  if (jokeFx && !(jokePlaying + jokeFx->length < Now())) return;  // a joke is playing
  // If only one clip of the pair is set, about half the calls stay silent.
  const auto& clip = engine::Random::Value() > 0.5f ? a : b;
  if (!clip) return;  // the missing one of the pair
  PlayVoice(clip);
}

// Uses the same source as the combat taunts, with a slight random drop in pitch so repeated lines
// vary.
void AI::PlayVoice(const std::shared_ptr<const engine::AudioClip>& clip) {
  engine::AudioSource* voice = vocalFx.get();
  if (!voice || !clip) return;
  voice->clip = clip;
  voice->pitch = engine::Random::Range(0.94f, 1.0f);
  voice->spatialBlend = 1;
  voice->Play();
}

}  // namespace game
