#pragma once
// The shared first-use initialisation of a run, and the small start-up
// component that runs it on a scene's first frame.
//
// Every scene that may be the first of a run (the splash screen, the menus,
// the selection screens, the level controller) calls InitializeGameOnce()
// when it starts, so the save file is read once per process whichever scene
// comes first.
#include "engine/core/component.h"

namespace game {

// A new-game SaveData becomes SaveData::Instance, LoadProgress reads the save
// file into it (or writes a new one), and GameManager.Initialized turns true.
void InitializeGame();
// InitializeGame, unless GameManager.Initialized is already true.
void InitializeGameOnce();

// On its first frame: InitializeGameOnce.
class Zorn_StartUp : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Zorn_StartUp";
  void Start() override;
};

}  // namespace game
