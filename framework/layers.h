#pragma once
// The physics layers the game's objects sit on, and masks made of them. Every
// layer number the game code names is here.
namespace game::layers {

constexpr int kLevelObjects = 0;  // the default layer: level geometry and damageable level objects
constexpr int kBreakables = 1;
constexpr int kNoWeaponContact = 2;  // level colliders the weapon models pass through
constexpr int kWater = 4;
constexpr int kWeaponModels = 8;  // drawn by the weapon camera only
constexpr int kRagdolls = 9;
constexpr int kSightBlockers = 10;  // cover that blocks an NPC's sight, beside level geometry
constexpr int kPlayer = 11;       // the player's body
constexpr int kShells = 12;       // spent casings
constexpr int kNpc = 13;          // NPC bodies and body parts
constexpr int kFixedInPlace = 14; // stays where it is when the world shifts back to the origin
constexpr int kLeanCollider = 20;

// The mask of one layer.
constexpr int Mask(int layer) { return 1 << layer; }
// The mask of several layers.
template <class... More>
constexpr int Mask(int layer, More... more) {
  return (Mask(layer) | ... | Mask(more));
}

}  // namespace game::layers
