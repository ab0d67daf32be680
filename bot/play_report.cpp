#include "bot/play_report.h"

#include <algorithm>
#include <cstdio>

#include "bot/bot_senses.h"
#include "controller/zorn_game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/game_manager.h"

namespace bot {

void PlayReport::Watch(engine::World& world, const Senses& seen, double now) {
  game::Zorn_GameController* controller = controller_.get();
  if (!controller) {
    engine::GameObject* o = world.FindWithTag("GameController");
    controller = o ? o->GetComponent<game::Zorn_GameController>() : nullptr;
    if (!controller || controller->currentLevel < 1) return;
    // A level (again) from its start.
    controller_ = controller;
    LevelReport r;
    r.level = controller->currentLevel;
    r.started = now;
    levels_.push_back(r);
  }
  LevelReport& r = levels_.back();
  if (!r.outcome.empty()) return;
  const game::GameManager& gm = game::GameManager::Instance();
  r.objectives = static_cast<int>(controller->CurrentLevelData().Objectives.size());
  r.done = std::max(0, std::min(r.objectives, r.objectives - gm.Objectives));
  r.kills = gm.EnemyCount;
  if (seen.inPlay || seen.hitPoints < 1) r.hitPoints = seen.hitPoints;
  if (gm.GameStatus == game::GameManager::kLoose) {
    r.outcome = "lost";
  } else if (r.objectives > 0 && r.done == r.objectives) {
    r.outcome = "won";
  }
  if (!r.outcome.empty()) r.ended = now;
}

std::string PlayReport::Text() const {
  std::string text;
  char line[256];
  int won = 0;
  for (const LevelReport& r : levels_) {
    char when[64];
    if (r.ended >= 0)
      std::snprintf(when, sizeof when, "%s after %.1f s", r.outcome.c_str(), r.ended - r.started);
    else
      std::snprintf(when, sizeof when, "still on when the run ended");
    std::snprintf(line, sizeof line, "Level %d: %s; objectives %d of %d done, %d kill%s, %.0f hit points left\n",
                  r.level, when, r.done, r.objectives, r.kills, r.kills == 1 ? "" : "s", r.hitPoints);
    text += line;
    won += r.outcome == "won";
  }
  std::snprintf(line, sizeof line, "The bot played %zu level%s and won %d.\n", levels_.size(),
                levels_.size() == 1 ? "" : "s", won);
  text += line;
  return text;
}

}  // namespace bot
