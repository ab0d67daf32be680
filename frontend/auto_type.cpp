/*
 * Types the current level's instruction into a label, one UTF-8 sequence at a time. Start must
 * fill message and clear the label before it launches TypeText, which reads message across its
 * waits.
 */
#include "frontend/auto_type.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "framework/game_manager.h"

namespace game {

void AutoType::Reflect(engine::TypeBuilder<AutoType>& t) {
  ZORN_FIELD(t, letterPause);
  ZORN_FIELD(t, soundtime);
  ZORN_FIELD(t, sound);
  ZORN_FIELD(t, Instruction);
  ZORN_FIELD(t, message);
  ZORN_FIELD(t, insTructionText);
  ZORN_FIELD(t, key);
}

namespace {
// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void AutoType::Start() {
  const int level = GameManager::Instance().CurrentLevel;
  // With three instructions, levels 1 to 3 are accepted. Otherwise message is emptied, so the
  // label stays blank and the routine ends after its first wait.
  if (level < 1 || static_cast<size_t>(level) > Instruction.size()) {
    engine::Log::Warning("AutoType on \"" + gameObject().Path() + "\": no instruction for level " +
                         std::to_string(level) + " (" + std::to_string(Instruction.size()) + " given)");
    message.clear();
  } else {
    message = Instruction[static_cast<size_t>(level - 1)];
  }
  if (engine::Text* label = insTructionText.get()) label->text.clear();
  StartRoutine("TypeText", TypeText());
}

engine::Routine AutoType::TypeText() {
  co_await engine::Wait(1);
  for (size_t i = 0; i < message.size();) {
    // Appending whole sequences keeps half a character off the label: lead byte 0xC3 takes 2
    // bytes, 0xE2 takes 3. The min stops a sequence cut off at the end from running past the
    // message.
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(message[i])), message.size() - i);
    if (engine::Text* label = insTructionText.get()) label->text.append(message, i, n);
    i += n;
    engine::GameObject* s = sound.get();
    if (engine::AudioSource* source = s ? s->GetComponent<engine::AudioSource>() : nullptr) {
      source->Play();
      co_await engine::NextFrame();
    }
    co_await engine::Wait(letterPause);
  }
}

}  // namespace game
