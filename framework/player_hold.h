#pragma once
// A scripted sequence (a parachute drop, a cut-scene) takes the player out of
// the level controller's hands: while any holder is alive and holding, the
// controller leaves the player's rig and its touch controls switched off, and
// whatever looks for the player finds the held rig (even while it is
// inactive). Releasing the last hold hands the player back to the level
// controller, which switches the rig and its controls on as at a spawn.
//
// A holder that goes (its scene was replaced) reads as absent: its hold ends
// with it.
namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

void HoldPlayer(engine::Component& holder, engine::GameObject* player);
// Ends the hold; the last one gives the player back to the level controller
// unless `handBack` is false (the holder goes with its scene).
void ReleasePlayer(engine::Component& holder, bool handBack = true);
bool PlayerHeld();
// The rig of the first live hold, or none.
engine::GameObject* HeldPlayer();
// Whether `object` is (or is under) a rig that a sequence handed back where
// the sequence left it (a landing, a cut-scene's hand-over point).
bool HandedOverBySequence(const engine::GameObject& object);

// Forgets every hold (a new process state).
void ResetPlayerHolds();

}  // namespace game
