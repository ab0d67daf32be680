#pragma once
// --record-script: every input of a run written as an ordinary run script,
// each line at the frame its input came in, so that playing the recording
// back gives the same run. What the script player (or the bot) applies is
// written as it is applied; what the window's devices feed the input kit is
// heard while the window hands its events over and written at the start of
// the frame that takes it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "engine/input/input.h"

namespace app {

// Why `options.recordScript` may not be written (it is also a file the run
// reads or writes), or "" when it may. Call once the assets folder is known.
std::string RecordPathProblem(const RunOptions& options);

class RunRecorder final : public engine::InputListener {
 public:
  RunRecorder() = default;
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Creates the file and becomes the input kit's listener; false with the
  // reason in `error`.
  bool Open(const std::string& path, const std::string& header, std::string& error);
  bool open() const { return file_ != nullptr; }

  // Device feeds count only while listening (the window's event loop).
  void Listen(bool on) { listening_ = on; }

  // Writes `action` as the next line and returns it as that line reads back,
  // with its line number, which is what the run then applies and traces.
  ScriptAction Note(const ScriptAction& action);

  // The device feeds heard since the last call, stamped with `unscaledTime`
  // and written, each as it reads back.
  template <class F>
  void TakeHeard(double unscaledTime, F&& each) {
    for (ScriptAction& a : heard_) {
      a.time = unscaledTime;
      each(Note(a));
    }
    heard_.clear();
  }

  // Writes out what the frame added.
  void EndFrame();

  void Heard(Call call, std::string_view name, float value) override;

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int line_ = 0;
  bool listening_ = false;
  bool dirty_ = false;
  bool failed_ = false;
  std::vector<ScriptAction> heard_;
};

}  // namespace app
