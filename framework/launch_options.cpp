/*
 * Copies the chosen level and player into the process-wide GameManager, where scenes read them.
 */
#include "framework/launch_options.h"

#include "framework/game_manager.h"

namespace game {

void ApplyLaunchOptions(int level, int player) {
  GameManager& gm = GameManager::Instance();
  if (level > 0) gm.CurrentLevel = level;
  if (player > 0) gm.CurrentPlayer = player;
}

}  // namespace game
