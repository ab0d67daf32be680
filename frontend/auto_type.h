#pragma once
// Types the current level's instruction into a label, one character at a
// time: 1 s after the component first runs, then a character every
// `letterPause` seconds of game time, with the typing sound restarted for
// each (and a frame's wait after it). Element 0 of `Instruction` is level
// 1's. A character is a whole UTF-8 sequence, never part of one.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/widgets/text.h"

namespace game {

class AutoType : public engine::Component {
 public:
  static constexpr const char* kTypeName = "AutoType";
  static void Reflect(engine::TypeBuilder<AutoType>& t);

  float letterPause = 1;
  float soundtime = 0;  // no behaviour depends on it
  engine::Ref<engine::GameObject> sound;  // carries the typing sound's audio source
  std::vector<std::string> Instruction;   // one per level, level 1 first
  std::string message;
  engine::Ref<engine::Text> insTructionText;
  std::shared_ptr<const engine::AudioClip> key;  // no behaviour depends on it

  void Start() override;

 private:
  engine::Routine TypeText();
};

}  // namespace game
