#pragma once
// The game as its own process in a window on the test's display, driven as a
// person drives it: keys, pointer motion and buttons go in as real X input
// events (the XTEST extension), so they reach the game through the X server
// and SDL exactly as a keyboard's and a mouse's do. What happened is read
// back from the run trace while it grows.
//
// Waits are bounded by wall-clock limits only so that a broken run fails
// instead of hanging; no check depends on how fast the machine is.
#include <nlohmann/json_fwd.hpp>

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace windowtest {

using Line = nlohmann::json;

class GameWindow {
 public:
  // Starts the executable on `scene` with a run script of `script` and the
  // extra command-line arguments; the run traces input edges.
  GameWindow(const std::string& scene, const std::string& script, const std::vector<std::string>& args = {});
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Waits for the window to show, then gives it the keyboard focus and puts
  // the pointer in its middle. False (with the reason) when it never showed.
  bool Show(std::string& why);
  int width() const { return width_; }
  int height() const { return height_; }

  // ---- input, as the X server's keyboard and pointer ----
  // A key by its X name ("w", "space", "Shift_L").
  void Key(const char* keysym, bool down);
  void MoveBy(int dx, int dy);
  // In window coordinates (from the top left).
  void MoveTo(int x, int y);
  // 1 left, 2 middle, 3 right.
  void Button(int button, bool down);

  // ---- the run trace ----
  // Every line written so far.
  const std::vector<Line>& Lines();
  // Reads on until a line after `from` (an index into Lines()) satisfies
  // `match`; its index, or -1 when the run ended or `limitSeconds` passed.
  int WaitFor(size_t from, const std::function<bool(const Line&)>& match, double limitSeconds = 30);
  int WaitForKind(size_t from, const std::string& kind, double limitSeconds = 30);
  // Lets the game run on until `count` more lines of `kind` came, bounded.
  bool WaitForCount(size_t from, const std::string& kind, int count, double limitSeconds = 30);

  // Waits for the run to end by itself (a script's quit) and returns its exit
  // status; -1 when it still runs after `limitSeconds`.
  int WaitForEnd(double limitSeconds = 30);
  // Ends the run (SIGTERM, which the game takes as a clean stop) and returns
  // its exit status; the trace is complete afterwards.
  int Stop();
  // The trace file (removed with this object).
  const std::string& tracePath() const { return trace_; }
  // The game's standard error so far (its log), for failure messages.
  std::string Log() const;

 private:
  bool running();
  void Sync();

  pid_t pid_ = -1;
  int status_ = -1;
  std::string dir_;
  std::string trace_;
  std::string buffer_;
  size_t readAt_ = 0;
  std::vector<Line> lines_;
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
};

// The centre of the widget at `path` in `scene`, in window coordinates (from
// the top left) for a window of that size, by the game's own canvas layout.
// False when the scene or the widget is missing.
bool WidgetCentre(const std::string& scene, const std::string& path, int width, int height, int& x, int& y);

// The lines of one kind, from `from` on.
std::vector<Line> OfKind(const std::vector<Line>& lines, const std::string& kind, size_t from = 0);
// The last `course_pose` line at or before `index`.
const Line* PoseBefore(const std::vector<Line>& lines, size_t index);

}  // namespace windowtest
