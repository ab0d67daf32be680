#pragma once
// Command-line choices of a run (--level N, --player N), applied before the
// first scene starts so a gameplay scene can be opened at a given level.
namespace game {

// Sets GameManager.CurrentLevel and CurrentPlayer (both from 1); a value of
// 0 or less leaves that field as it is.
void ApplyLaunchOptions(int level, int player);

}  // namespace game
