#include "app/run_recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/application.h"

namespace app {

namespace fs = std::filesystem;

namespace {
fs::path Resolved(const std::string& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::path(p) : r;
}

bool Inside(const fs::path& file, const fs::path& dir) {
  const fs::path d = Resolved(dir.string());
  auto f = file.begin();
  for (auto it = d.begin(); it != d.end(); ++it, ++f) {
    if (it->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *it) return false;
  }
  return true;
}
}  // namespace

std::string RecordPathProblem(const RunOptions& o) {
  if (o.recordScript.empty()) return "";
  const fs::path rec = Resolved(o.recordScript);
  if (!o.script.empty() && Resolved(o.script) == rec) return "it is the run's --script";
  if (!o.trace.empty() && o.trace != "-" && Resolved(o.trace) == rec) return "it is the run's --trace";
  if (Inside(rec, engine::Application::assetsPath())) return "it lies in the assets folder the run reads";
  if (Inside(rec, engine::Application::dataPath())) return "it lies in the data folder the run reads";
  std::error_code ec;
  if (fs::exists(rec, ec) && !fs::is_regular_file(rec, ec)) return "it is not a regular file";
  return "";
}

RunRecorder::~RunRecorder() {
  if (!file_) return;
  engine::Input::SetListener(nullptr);
  EndFrame();
  std::fclose(file_);
}

bool RunRecorder::Open(const std::string& path, const std::string& header, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  path_ = path;
  for (size_t at = 0; at < header.size();) {
    const size_t end = header.find('\n', at);
    const std::string l = header.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::fprintf(file_, "# %s\n", l.c_str());
    ++line_;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  dirty_ = true;
  heard_.reserve(64);
  engine::Input::SetListener(this);
  return true;
}

ScriptAction RunRecorder::Note(const ScriptAction& action) {
  const std::string text = FormatScriptLine(action);
  ++line_;
  if (file_ && !failed_) {
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    dirty_ = true;
  }
  std::string why;
  auto back = ParseScript(text, path_, why);
  ScriptAction a = action;
  if (back && back->actions.size() == 1) a = back->actions.front();
  else engine::Log::Warning("Recording: line " + std::to_string(line_) + " does not read back (" + why + ")");
  a.line = line_;
  return a;
}

void RunRecorder::EndFrame() {
  if (!file_ || !dirty_ || failed_) return;
  dirty_ = false;
  if (std::fflush(file_) != 0) {
    failed_ = true;
    engine::Log::Error("Cannot write the recording \"" + path_ + "\": " + std::strerror(errno) + "; it stops here");
  }
}

void RunRecorder::Heard(Call call, std::string_view name, float value) {
  // No motion moves nothing.
  if (!listening_ || (call == Call::Source && value == 0 && engine::ClassifySource(name) == engine::SourceKind::Delta))
    return;
  ScriptAction a;
  a.value = value;
  a.down = value >= 0.5f;
  switch (call) {
    case Call::Button: a.kind = a.down ? ActionKind::Press : ActionKind::Release; a.name = name; break;
    case Call::Axis: a.kind = ActionKind::Axis; a.name = name; break;
    case Call::Key: a.kind = ActionKind::Key; a.name = name; break;
    case Call::Source: {
      const std::string_view device = name.substr(0, name.find(':'));
      const std::string_view control = name.substr(device.size() + 1);
      if (device == "pad") {
        a.kind = ActionKind::Pad;
        a.name = control;
        if (engine::ClassifySource(name) == engine::SourceKind::Button) a.value = a.down ? 1.0f : 0.0f;
      } else if (device == "key" && !engine::Input::IsKey(control)) {
        // A key as the keyboard presses it (`key W down`); a name of the
        // keys list would be that name's own key instead.
        a.kind = ActionKind::Key;
        a.name = control;
      } else {
        a.kind = ActionKind::Source;
        a.name = name;
      }
      break;
    }
  }
  heard_.push_back(std::move(a));
}

}  // namespace app
