#include "ai/ai.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace game {

void AI::Reflect(engine::TypeBuilder<AI>& t) {
  t.field("factionNum", &AI::factionNum)
      .field("huntPlayer", &AI::huntPlayer)
      .field("followPlayer", &AI::followPlayer)
      .field("leadPlayer", &AI::leadPlayer)
      .field("sneakRangeMod", &AI::sneakRangeMod)
      .field("eyeHeight", &AI::eyeHeight)
      .field("vocalVol", &AI::vocalVol)
      .field("moveToFx1", &AI::moveToFx1)
      .field("moveToFx2", &AI::moveToFx2);
}

void AI::Awake() { myTransform = &transform(); }

void AI::GoToPosition(const engine::Vector3& position, bool runToPos) {
  startPosition = position;
  orderedMove = runToPos;
  cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
  target = nullptr;
  factionNum = factionChange;
}

}  // namespace game
