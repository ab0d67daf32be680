#include "player/footsteps.h"

#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/render/terrain.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/trace_kinds.h"

namespace game {

void Footsteps::Reflect(engine::TypeBuilder<Footsteps>& t) {
  using F = Footsteps;
  t.field("playerObj", &F::playerObj)
      .field("defaultSteps", &F::defaultSteps)
      .field("dirtSteps", &F::dirtSteps)
      .field("woodSteps", &F::woodSteps)
      .field("metalSteps", &F::metalSteps)
      .field("stoneSteps", &F::stoneSteps)
      .field("sandSteps", &F::sandSteps)
      .field("gravelSteps", &F::gravelSteps)
      .field("grassSteps", &F::grassSteps)
      .field("waterSounds", &F::waterSounds)
      .field("proneSteps", &F::proneSteps)
      .field("defaultStepVol", &F::defaultStepVol)
      .field("dirtStepVol", &F::dirtStepVol)
      .field("woodStepVol", &F::woodStepVol)
      .field("metalStepVol", &F::metalStepVol)
      .field("stoneStepVol", &F::stoneStepVol)
      .field("sandStepVol", &F::sandStepVol)
      .field("gravelStepVol", &F::gravelStepVol)
      .field("grassStepVol", &F::grassStepVol)
      .field("waterSoundVol", &F::waterSoundVol)
      .field("proneStepVol", &F::proneStepVol)
      .field("dirtLand", &F::dirtLand)
      .field("woodLand", &F::woodLand)
      .field("metalLand", &F::metalLand)
      .field("stoneLand", &F::stoneLand)
      .field("waterLand", &F::waterLand)
      .field("dirtTerrainIndex1", &F::dirtTerrainIndex1)
      .field("dirtTerrainIndex2", &F::dirtTerrainIndex2)
      .field("dirtTerrainIndex3", &F::dirtTerrainIndex3)
      .field("stoneTerrainIndex", &F::stoneTerrainIndex)
      .field("grassTerrainIndex", &F::grassTerrainIndex)
      .field("gravelTerrainIndex", &F::gravelTerrainIndex)
      .field("sandTerrainIndex", &F::sandTerrainIndex)
      .field("climbSounds", &F::climbSounds)
      .field("climbSoundVol", &F::climbSoundVol)
      .field("foliageRustles", &F::foliageRustles)
      .field("foliageRustleVol", &F::foliageRustleVol)
      .message("FootstepSfx", &F::FootstepSfx);
}

void Footsteps::Start() {
  // With no player object these pointers stay null and FootstepSfx does nothing.
  if (engine::GameObject* p = playerObj.get()) {
    player_ = p->GetComponent<FPSPlayer>();
    input_ = p->GetComponent<InputControl>();
    walker_ = p->GetComponent<FPSRigidBodyWalker>();
  }
  source_ = GetComponent<engine::AudioSource>();
  if (!source_) source_ = gameObject().AddComponent<engine::AudioSource>();
  source_->playOnAwake = false;
  source_->spatialBlend = 0;
}

namespace {
// Ties a ground tag to its clip list and volume through member pointers, so one table serves every
// instance and a new surface needs one more row.
struct TagList {
  const char* tag;
  Footsteps::Clips Footsteps::*clips;
  float Footsteps::*vol;
};
// Prone and water are left out because they come from the body's state, not from a ground tag;
// FootstepSfx handles them on their own.
constexpr TagList kTags[] = {
    {"Wood", &Footsteps::woodSteps, &Footsteps::woodStepVol},
    {"Metal", &Footsteps::metalSteps, &Footsteps::metalStepVol},
    {"Dirt", &Footsteps::dirtSteps, &Footsteps::dirtStepVol},
    {"Stone", &Footsteps::stoneSteps, &Footsteps::stoneStepVol},
    {"Sand", &Footsteps::sandSteps, &Footsteps::sandStepVol},
    {"Gravel", &Footsteps::gravelSteps, &Footsteps::gravelStepVol},
    {"Grass", &Footsteps::grassSteps, &Footsteps::grassStepVol},
};

// Which surface each terrain layer index sounds like.
struct LayerSurface {
  int Footsteps::*index;
  const char* surface;
};
constexpr LayerSurface kLayers[] = {
    {&Footsteps::dirtTerrainIndex1, "Dirt"},   {&Footsteps::dirtTerrainIndex2, "Dirt"},
    {&Footsteps::dirtTerrainIndex3, "Dirt"},   {&Footsteps::stoneTerrainIndex, "Stone"},
    {&Footsteps::grassTerrainIndex, "Grass"},  {&Footsteps::gravelTerrainIndex, "Gravel"},
    {&Footsteps::sandTerrainIndex, "Sand"},
};
}  // namespace

// Posture comes before water, and water before the ground: crawling in the shallows gives "Prone".
// In those two cases `layer` stays -1 even on terrain. The results are string literals, so callers
// may hold them without copying.
const char* Footsteps::Surface(int* layer) const {
  if (layer) *layer = -1;
  if (walker_ && walker_->prone) return "Prone";
  if (walker_ && walker_->inWater) return "Water";
  if (onTerrain) {
    const engine::Terrain* terrain = engine::Terrain::Active(world());
    const engine::GameObject* p = playerObj.get();
    // Sampled at the player's position; with no active terrain or no player it is -1, which ends
    // as "Default" below.
    const int at = terrain && p ? terrain->DominantTextureIndex(p->transform().position()) : -1;
    if (layer) *layer = at;
    // An unset index (-1) is no layer: the middle of a body that stands on
    // the terrain's rim may be just off it, where the index is -1 too.
    if (at < 0) return "Default";
    // The first match wins, so an index given to two surfaces sounds like the one listed earlier
    // in kLayers.
    for (const LayerSurface& l : kLayers)
      if (this->*l.index == at) return l.surface;
    return "Default";
  }
  // Off the terrain the tag must equal a table entry exactly; an empty or unlisted one falls
  // through to "Default".
  for (const TagList& t : kTags)
    if (materialType == t.tag) return t.tag;
  return "Default";
}

void Footsteps::FootstepSfx() {
  if (!walker_ || !input_ || !source_) return;
  if (player_ && player_->hitPoints <= 1) return;
  // The walk animation can still send events without move input; those make no sound.
  if (input_->moveX == 0 && input_->moveY == 0) return;
  // Comes before the ground check below, so steps on a ladder do not depend on the body being
  // grounded.
  if (ClimbStep()) return;
  const Clips* list = nullptr;
  float vol = 1;
  int layer = -1;
  const std::string_view surface = Surface(&layer);
  if (surface == "Prone") {
    list = &proneSteps;
    vol = proneStepVol;
  } else if (surface == "Water") {
    list = &waterSounds;
    vol = walker_->holdingBreath ? waterSoundVol * 0.5f : waterSoundVol;  // muffled under the surface
  } else {
    // Steps in the air are silent, and so are those within 0.3 s of landing: after a landing at
    // 10.0, one at 10.2 is dropped and one at 10.4 plays. Prone and water steps skip this test.
    if (!walker_->grounded || engine::Time::time() <= walker_->landStartTime + 0.3) return;
    // The default stands unless the loop finds the surface in the table, so a "Default" result
    // needs no row.
    list = &defaultSteps;
    vol = defaultStepVol;
    for (const TagList& t : kTags)
      if (surface == t.tag) {
        list = &(this->*t.clips);
        vol = this->*t.vol;
      }
  }
  PlayStep(*list, vol, surface, layer);
}

void Footsteps::PlayStep(const Clips& list, float vol, std::string_view surface, int layer) {
  // An empty list keeps the previous clip.
  if (!list.empty()) {
    last_ = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    // The volume is stored together with its clip. If the grass list is empty after a stone step
    // at 0.6, the stone clip plays again at 0.6, not at the grass volume.
    lastVol_ = vol;
  }
  // Traced before the clip check, so a step shows up in the trace even when there is nothing to
  // play.
  engine::trace::Emit(kinds::Footstep, {{"surface", surface}, {"layer", layer}, {"volume", lastVol_}});
  if (!last_) return;
  source_->clip = last_;
  source_->volume = lastVol_;
  source_->Play();
}

// Climbing (not prone): the ladder's sounds, or none at all on a silent
// ladder or with no sounds set; the ground's lists are not used.
bool Footsteps::ClimbStep() {
  // Uses walker_ unchecked; FootstepSfx has already returned if it is null.
  if (!walker_->climbing || walker_->prone) return false;
  if (!climbSounds.empty() && !walker_->noClimbingSfx) PlayStep(climbSounds, climbSoundVol, "Climb", -1);
  // True even when nothing was played, which keeps the caller from going on to a ground sound.
  return true;
}

}  // namespace game
