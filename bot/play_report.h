#pragma once
// What the bot's play came to, level by level, as a person watching would
// tell it: the objectives done, the kills, the hit points left and how the
// level ended. Kept from what the bot sees each frame; nothing here changes
// the world.
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace engine {
class World;
}

namespace game {
class Zorn_GameController;
}

namespace bot {

struct Senses;

struct LevelReport {
  int level = 0;
  double started = 0, ended = -1;  // game seconds since the run began; -1 not over
  int objectives = 0, done = 0;
  int kills = 0;
  float hitPoints = 0;
  std::string outcome;  // "won", "lost", or empty while playing
};

class PlayReport {
 public:
  // Called once a frame, after the bot looked.
  void Watch(engine::World& world, const Senses& seen, double now);
  const std::vector<LevelReport>& levels() const { return levels_; }
  // A few lines for a person: one a level, then the whole run's.
  std::string Text() const;

 private:
  engine::Ref<game::Zorn_GameController> controller_;
  std::vector<LevelReport> levels_;
};

}  // namespace bot
