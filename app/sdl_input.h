#pragma once
// Desktop keys, mouse and game pads into the input kit: the window loop hands
// every SDL event here and the kit's bindings decide which names they feed.
//
// Source ids: "key:<name>" (the key names of engine/input/bindings.h; the
// device Back key counts as "Escape"), "mouse:left|right|middle", mouse
// motion "mouse:x" (right) and "mouse:y" (up) in pixels, "mouse:wheel" in
// notches (up positive), "pad:<button>", sticks "pad:leftx" ... in -1..1 with
// y up, triggers "pad:lefttrigger|righttrigger" in 0..1. Mouse events that
// SDL makes up from touches are left to the on-screen controls, and so is
// every mouse event on a phone (cursor locking not allowed: the Android
// platform), where the pointer stands for a finger: a finger moving over the
// screen or tapping beside the controls neither looks nor fires. Losing the
// window focus lets go of keys and mouse; removing a pad lets go of the pad.
#include <SDL2/SDL.h>

namespace app {

// Returns whether the event was input the kit took.
bool FeedSdlEvent(const SDL_Event& event);

// The kit's name of a key, or nullptr for keys the game does not use.
const char* KeyNameOf(SDL_Scancode scancode);
const char* PadButtonNameOf(Uint8 button);
const char* PadAxisNameOf(Uint8 axis);

}  // namespace app
