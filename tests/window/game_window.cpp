/*
 * Runs the game as a child process on an X display, feeds it fake device events and reads back
 * what it did from its trace file. The constructor writes the run script into a temporary folder
 * and forks; `Show` must succeed before input is sent, since it finds the window and the origin
 * that pointer positions are measured from. The waits poll the trace, which `Lines` reads piece by
 * piece into one growing list, so an index into that list serves as a mark in time. `Stop` ends
 * the child and keeps its exit status, and the destructor calls it if nobody has.
 */
#include <nlohmann/json.hpp>

#include "window/game_window.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/application.h"
#include "engine/widgets/layout.h"
#include "support/trace.h"

// Last: X11's headers define plain words (None, Bool, Status) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace windowtest {
namespace {

using Clock = std::chrono::steady_clock;

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(15)); }

// Windows of runs that are ending vanish while the tree is searched: a
// request on one fails, which is no reason to end the test program (what
// Xlib's own handler does).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The top-level window whose _NET_WM_PID is `pid`, searched from `root` down.
Window WindowOf(Display* d, Window root, pid_t pid, int depth = 0) {
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  // A window manager may wrap the game's window in frames of its own, so the search goes below the
  // root's direct children, down to four levels.
  if (depth > 3) return 0;
  Window parent = 0, rootOut = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &rootOut, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
      // Xlib hands back 32-bit properties as an array of unsigned long, even where a long has 64
      // bits, hence this cast.
      if (format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
        found = children[i];
      XFree(data);
    }
    if (!found) found = WindowOf(d, children[i], pid, depth + 1);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

GameWindow::GameWindow(const std::string& scene, const std::string& script, const std::vector<std::string>& args) {
  dir_ = testsupport::UniqueTempPath("zorn-window");
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  trace_ = dir_ + "/trace.jsonl";
  std::ofstream(dir_ + "/run.txt") << script;
  std::vector<std::string> argv = {ZORN_EXECUTABLE,
                                   "--scene",
                                   scene,
                                   "--assets",
                                   std::string(ZORN_SOURCE_DIR) + "/assets",
                                   "--data-dir",
                                   dir_ + "/data",
                                   "--trace",
                                   trace_,
                                   "--trace-input",
                                   "--script",
                                   dir_ + "/run.txt",
                                   // Never outlives a test that lost track of it.
                                   "--seconds",
                                   "120"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // These point into the strings of `argv`, so they are taken only once it is complete: growing it
  // later could move the strings. `execv` needs the null at the end.
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const std::string log = dir_ + "/log.txt";
  pid_ = fork();
  if (pid_ == 0) {
    // The kernel sends the game SIGTERM if the test program dies first. The setting survives
    // `execv`.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    if (err >= 0) dup2(err, STDERR_FILENO);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execv(cargv[0], cargv.data());
    // Reached only when `execv` fails. `_exit` leaves out the exit handlers and unflushed buffers
    // that the child inherited from the test program.
    _exit(127);
  }
  XSetErrorHandler(&IgnoreXError);
  display_ = XOpenDisplay(nullptr);
}

GameWindow::~GameWindow() {
  if (pid_ > 0 && status_ < 0) Stop();
  if (display_) XCloseDisplay(display_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool GameWindow::Show(std::string& why) {
  if (pid_ <= 0) {
    why = "the game did not start";
    return false;
  }
  if (!display_) {
    why = "no X display (run it under xvfb-run)";
    return false;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    why = "the X server has no XTEST extension";
    return false;
  }
  const Window root = DefaultRootWindow(display_);
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  // `running` also notices a game that died early, so the wait then ends at once and not after 30
  // seconds.
  while (Clock::now() < deadline && running()) {
    if (!window_) window_ = WindowOf(display_, root, pid_);
    XWindowAttributes a{};
    if (window_ && XGetWindowAttributes(display_, window_, &a) && a.map_state == IsViewable) {
      Window child = 0;
      // `MoveTo` adds this origin to its window coordinates: with the window at 100, 50 on the
      // screen, the point 10, 20 becomes 110, 70. It is taken once, so the window must stay put.
      XTranslateCoordinates(display_, window_, root, 0, 0, &originX_, &originY_, &child);
      width_ = a.width;
      height_ = a.height;
      XRaiseWindow(display_, window_);
      // Fake keys go to the window that has the focus. X refuses the focus to a window that is not
      // viewable, so this waits for the map state above.
      XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
      MoveTo(width_ / 2, height_ / 2);
      return true;
    }
    Pause();
  }
  why = running() ? "the window never showed" : "the game ended before its window showed:\n" + Log();
  return false;
}

// Sends the requests buffered by Xlib and waits until the server has handled them; without it an
// event could stay in the buffer.
void GameWindow::Sync() {
  if (display_) XSync(display_, False);
}

void GameWindow::Key(const char* keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
  XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
  Sync();
}

void GameWindow::MoveBy(int dx, int dy) {
  XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
  Sync();
}

void GameWindow::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, -1, originX_ + x, originY_ + y, CurrentTime);
  Sync();
}

void GameWindow::Button(int button, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned int>(button), down ? True : False, CurrentTime);
  Sync();
}

bool GameWindow::running() {
  if (pid_ <= 0 || status_ >= 0) return false;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) == pid_) {
    // Same numbering as a shell: an exit code stays as it is, and an end by SIGTERM, signal 15,
    // gives 143. From then on `status_` is no longer negative, which keeps the reaped process from
    // being waited for again.
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return false;
  }
  return true;
}

// Reads on from `readAt_` and keeps a last line without its newline in `buffer_` until the rest
// arrives. New lines may move the list's elements, so a pointer to one holds only until the next
// call.
const std::vector<Line>& GameWindow::Lines() {
  std::ifstream in(trace_, std::ios::binary);
  if (!in) return lines_;
  in.seekg(static_cast<std::streamoff>(readAt_));
  std::ostringstream more;
  more << in.rdbuf();
  const std::string text = more.str();
  readAt_ += text.size();
  buffer_ += text;
  size_t start = 0;
  for (size_t nl = buffer_.find('\n'); nl != std::string::npos; nl = buffer_.find('\n', start)) {
    // Parsing without exceptions turns a broken line into a discarded value, which is dropped and
    // takes up no index.
    Line l = Line::parse(buffer_.substr(start, nl - start), nullptr, false);
    if (l.is_object()) lines_.push_back(std::move(l));
    start = nl + 1;
  }
  buffer_.erase(0, start);
  return lines_;
}

int GameWindow::WaitFor(size_t from, const std::function<bool(const Line&)>& match, double limitSeconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(limitSeconds);
  for (;;) {
    // Asked before the trace is read, so that lines written just before the game ended still get
    // one last look.
    const bool alive = running();
    const std::vector<Line>& lines = Lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (match(lines[i])) return static_cast<int>(i);
    // Offers each line to `match` only once; the counter in `WaitForCount` would otherwise count
    // the same lines again on every poll.
    from = std::max(from, lines.size());
    if (!alive || Clock::now() >= deadline) return -1;
    Pause();
  }
}

int GameWindow::WaitForKind(size_t from, const std::string& kind, double limitSeconds) {
  return WaitFor(from, [&](const Line& l) { return l.value("kind", "") == kind; }, limitSeconds);
}

bool GameWindow::WaitForCount(size_t from, const std::string& kind, int count, double limitSeconds) {
  int seen = 0;
  return WaitFor(from, [&](const Line& l) { return l.value("kind", "") == kind && ++seen >= count; },
                 limitSeconds) >= 0;
}

// Returns the still negative status if the game is running when the time is up; it does not end
// it.
int GameWindow::WaitForEnd(double limitSeconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(limitSeconds);
  while (running() && Clock::now() < deadline) Pause();
  Lines();
  return status_;
}

int GameWindow::Stop() {
  if (pid_ <= 0) return -1;
  if (status_ >= 0) return status_;
  kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (running() && Clock::now() < deadline) Pause();
  // After 20 seconds without an end comes SIGKILL, which cannot be caught, so the blocking wait is
  // short. The status is then 137.
  if (status_ < 0) {
    kill(pid_, SIGKILL);
    int st = 0;
    waitpid(pid_, &st, 0);
    status_ = 128 + SIGKILL;
  }
  Lines();
  return status_;
}

std::string GameWindow::Log() const {
  std::ifstream in(dir_ + "/log.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads the scene into a world of its own within the test program, so the layout is computed for
// the given size without asking the game.
bool WidgetCentre(const std::string& scene, const std::string& path, int width, int height, int& x, int& y) {
  engine::Application::SetAssetsPath(std::string(ZORN_SOURCE_DIR) + "/assets");
  engine::World world;
  auto& scenes = engine::SceneManager::Of(world);
  const engine::GameObject* o =
      scenes.LoadBuildOrder() && scenes.LoadSceneNow(scene) ? world.FindByPath(path) : nullptr;
  // Set back before the null check, so that a failed lookup does not leave the changed path behind
  // either.
  engine::Application::SetAssetsPath("assets");
  if (!o) return false;
  const engine::Vector2 screen(static_cast<float>(width), static_cast<float>(height));
  const engine::Rect r = engine::ScreenRectOf(*o, screen);
  // Screen points grow upward from the bottom; the window's downward from the top.
  x = static_cast<int>(r.x + r.width / 2);
  // In a window 720 high, a widget from 40 to 140 above the bottom has its centre at 90, which is
  // 630 from the top.
  y = static_cast<int>(screen.y - (r.y + r.height / 2));
  return true;
}

std::vector<Line> OfKind(const std::vector<Line>& lines, const std::string& kind, size_t from) {
  std::vector<Line> out;
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].value("kind", "") == kind) out.push_back(lines[i]);
  return out;
}

// The line at `index` itself counts too, and an index at or past the end starts from the last
// line. The pointer is into `lines` and null when no pose came so far.
const Line* PoseBefore(const std::vector<Line>& lines, size_t index) {
  for (size_t i = std::min(index + 1, lines.size()); i-- > 0;)
    if (lines[i].value("kind", "") == "course_pose") return &lines[i];
  return nullptr;
}

}  // namespace windowtest
