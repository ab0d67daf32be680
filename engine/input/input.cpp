#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trace_kinds.h"
#include "engine/services/application.h"
#include "engine/services/files.h"

namespace engine {
namespace {

// Lookups by string_view without making a std::string.
struct NameHash {
  using is_transparent = void;
  // Stored strings and looked-up views are both hashed as views, so equal text gives equal hashes,
  // which heterogeneous lookup depends on.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// Two halves: held, down and up are what the Get functions report and change in Advance; the rest
// gathers what happened since then.
struct ButtonState {
  bool held = false;  // as seen this frame
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
  bool target = false;  // latest state from the sources
  bool pressedSince = false;
  bool releasedSince = false;
};

// An index stays right when the vectors grow or the State is moved, where a pointer into a growing
// vector could dangle.
struct Feed {
  int index;  // entry (from a source) or source (from an entry)
  float scale;
};

struct Source {
  std::string id;
  SourceKind kind = SourceKind::Button;
  float value = 0;    // level sources
  float pending = 0;  // delta sources: motion since the last frame
  float frame = 0;    // delta sources: motion of this frame
  std::vector<Feed> feeds;
};

// Buttons and keys use b; axes use rate, clamp, raw and smoothed. scriptValue is kept apart from
// the device sources, so neither overwrites the other.
struct Entry {
  std::string name;
  InputKind kind = InputKind::Button;
  std::vector<Feed> sources;
  bool script = false;
  float scriptValue = 0;
  float rate = kDefaultAxisRate;
  bool clamp = true;
  ButtonState b;
  float raw = 0;
  float smoothed = 0;
};

struct State {
  bool loaded = false;
  std::string file;
  std::vector<Entry> entries;
  std::vector<Source> sources;
  NameMap<int> names[3];  // by InputKind
  NameMap<int> sourceIds;
  NameSet warned[3];
  NameSet warnedScript;
};

State& S() {
  static State s;
  return s;
}

const char* KindWord(InputKind k) {
  switch (k) {
    case InputKind::Button: return "button";
    case InputKind::Axis: return "axis";
    case InputKind::Key: return "key";
  }
  return "?";
}

// The entry for a name; logs once per name when a configuration is loaded
// and does not define it.
Entry* Find(InputKind kind, std::string_view name) {
  // The returned pointer goes stale when an entry is added or the bindings are replaced, so use it
  // at once.
  State& s = S();
  auto& map = s.names[static_cast<int>(kind)];
  auto it = map.find(name);
  if (it != map.end()) return &s.entries[it->second];
  if (s.loaded) {
    NameSet& warned = s.warned[static_cast<int>(kind)];
    if (warned.find(name) == warned.end()) {
      warned.emplace(name);
      Log::Warning("Input: \"" + std::string(name) + "\" is not " + (kind == InputKind::Axis ? "an " : "a ") +
                   KindWord(kind) + " defined in " + s.file);
    }
  }
  return nullptr;
}

// The entry a script action drives: made on first use while no configuration
// is loaded, else only a defined name that takes script actions.
Entry* ScriptTarget(InputKind kind, std::string_view name) {
  State& s = S();
  if (!s.loaded) {
    auto& map = s.names[static_cast<int>(kind)];
    auto it = map.find(name);
    if (it != map.end()) return &s.entries[it->second];
    Entry e;
    e.name = std::string(name);
    e.kind = kind;
    e.script = true;
    // A script's axis value passes unlimited: 2.5 reads as 2.5 from GetAxisRaw. The rate keeps its
    // default, so GetAxis still moves toward it gradually.
    e.clamp = false;
    map.emplace(e.name, static_cast<int>(s.entries.size()));
    s.entries.push_back(std::move(e));
    return &s.entries.back();
  }
  Entry* e = Find(kind, name);
  if (e && !e->script) {
    if (s.warnedScript.find(name) == s.warnedScript.end()) {
      s.warnedScript.emplace(name);
      Log::Warning("Input: \"" + std::string(name) + "\" does not take script actions in " + s.file);
    }
    return nullptr;
  }
  return e;
}

bool IsDown(float v) { return v >= 0.5f; }

// Recomputes a button's state from its sources, remembering edges.
void Retarget(Entry& e) {
  const State& s = S();
  // Any source that is down keeps the button down: with two keys bound and both held, letting go
  // of one makes no edge.
  bool t = e.script && IsDown(e.scriptValue);
  for (const Feed& f : e.sources) t = t || IsDown(s.sources[f.index].value);
  // Edges are stored as flags because a press and release between two frames leave target where it
  // was, and the tap would be lost.
  if (t && !e.b.target) e.b.pressedSince = true;
  if (!t && e.b.target) e.b.releasedSince = true;
  e.b.target = t;
}

// Call after the source's value has changed. Axes are skipped, since UpdateAxis adds up their
// sources every frame.
void RetargetFeeds(const Source& src) {
  for (const Feed& f : src.feeds) {
    Entry& e = S().entries[f.index];
    if (e.kind != InputKind::Axis) Retarget(e);
  }
}

// Publishes at most one edge per frame. For a tap that begins and ends between two frames, the
// first call gives down, the second up, and the third neither.
void Advance(ButtonState& b) {
  if (!b.held) {
    if (b.pressedSince || b.target) {
      // Down this frame; a release that came in the same gap is kept for next frame.
      b.held = true;
      b.down = true;
      b.up = false;
      // Overwrites older releases: press, release, press in one gap ends with target down, so it
      // counts as a single press.
      b.releasedSince = !b.target;
    } else {
      b.down = b.up = false;
    }
    b.pressedSince = false;
  } else if (b.releasedSince || !b.target) {
    // Up this frame; a press that came in the same gap is kept for next frame.
    b.held = false;
    b.up = true;
    b.down = false;
    b.releasedSince = false;
    // Release and press in one gap give up now and down next frame. If the button was let go again
    // after that, target is false and one up is all that shows.
    b.pressedSince = b.target;
  } else {
    b.down = b.up = false;
  }
}

void UpdateAxis(Entry& e, float unscaledDelta) {
  const State& s = S();
  float sum = e.script ? e.scriptValue : 0.0f;
  for (const Feed& f : e.sources) {
    const Source& src = s.sources[f.index];
    // Motion counts for the frame in which it was published; a level counts for as long as it
    // lasts.
    sum += (src.kind == SourceKind::Delta ? src.frame : src.value) * f.scale;
  }
  if (e.clamp) sum = std::clamp(sum, -1.0f, 1.0f);
  e.raw = sum;
  if (e.rate <= 0) {
    e.smoothed = sum;
    return;
  }
  // At rate 3 and a frame of 0.1 s the step is 0.3, so going from 0 to 1 reads 0.3, 0.6, 0.9, 1.
  // The last step lands on the sum itself, which keeps the value from swinging around it.
  const float step = e.rate * unscaledDelta;
  const float d = sum - e.smoothed;
  e.smoothed = std::fabs(d) <= step ? sum : e.smoothed + std::copysign(step, d);
}

}  // namespace

// On failure the bindings in use stay as they were. The reason is logged in either case and copied
// to error when that is not null.
bool Input::LoadBindings(const std::filesystem::path& file, std::string* error) {
  std::string why;
  const std::string name = file.string();
  std::optional<BindingSet> set;
  if (std::optional<std::string> text = ReadFile(file, &why)) {
    set = ParseBindings(*text, name, why);
  } else {
    why = name + ": the file cannot be read";
  }
  if (!set) {
    Log::Error("Input: " + why);
    if (error) *error = why;
    return false;
  }
  UseBindings(*set);
  Log::Info("Input: " + std::to_string(set->entries.size()) + " names from " + name);
  return true;
}

bool Input::LoadDefaultBindings(std::string* error) {
  return LoadBindings(Application::assetsPath() / kBindingsAsset, error);
}

// Builds a fresh State and swaps it in whole, so held buttons, axis values and the record of
// warnings start over. Sources read 0 until a device reports again.
void Input::UseBindings(const BindingSet& set) {
  State s;
  s.loaded = true;
  s.file = set.file;
  for (const InputBinding& b : set.entries) {
    const int ei = static_cast<int>(s.entries.size());
    Entry e;
    e.name = b.name;
    e.kind = b.kind;
    e.script = b.script;
    e.rate = b.rate;
    e.clamp = b.clamp;
    for (const BindingSource& bs : b.sources) {
      // A control used by several entries is stored once: for a known id, emplace changes nothing
      // and hands back the existing index.
      auto [it, fresh] = s.sourceIds.emplace(bs.id, static_cast<int>(s.sources.size()));
      if (fresh) {
        Source src;
        src.id = bs.id;
        src.kind = ClassifySource(bs.id);
        s.sources.push_back(std::move(src));
      }
      // Linked both ways: a changed source finds its buttons through feeds, and an entry finds its
      // inputs through sources.
      s.sources[it->second].feeds.push_back({ei, bs.scale});
      e.sources.push_back({it->second, bs.scale});
    }
    s.names[static_cast<int>(b.kind)].emplace(b.name, ei);
    s.entries.push_back(std::move(e));
  }
  S() = std::move(s);
}

bool Input::hasBindings() { return S().loaded; }

// Looks in the maps directly and not through Find, so asking about an unknown name logs no
// warning.
bool Input::IsDefined(std::string_view name) {
  for (const auto& map : S().names)
    if (map.find(name) != map.end()) return true;
  return false;
}

bool Input::IsKey(std::string_view name) {
  const auto& map = S().names[static_cast<int>(InputKind::Key)];
  return map.find(name) != map.end();
}

namespace {
InputListener* g_listener = nullptr;
void Tell(InputListener::Call call, std::string_view name, float value) {
  if (g_listener) g_listener->Heard(call, name, value);
}
}  // namespace

void Input::SetListener(InputListener* listener) { g_listener = listener; }

void Input::SetButton(std::string_view name, bool down) {
  Tell(InputListener::Call::Button, name, down ? 1.0f : 0.0f);
  if (Entry* e = ScriptTarget(InputKind::Button, name)) {
    e->scriptValue = down ? 1.0f : 0.0f;
    Retarget(*e);
  }
}

void Input::SetKey(std::string_view key, bool down) {
  Tell(InputListener::Call::Key, key, down ? 1.0f : 0.0f);
  if (Entry* e = ScriptTarget(InputKind::Key, key)) {
    e->scriptValue = down ? 1.0f : 0.0f;
    Retarget(*e);
  }
}

void Input::SetAxis(std::string_view name, float value) {
  if (!std::isfinite(value)) return;
  Tell(InputListener::Call::Axis, name, value);
  if (Entry* e = ScriptTarget(InputKind::Axis, name)) e->scriptValue = value;
}

void Input::SetSource(std::string_view id, float value) {
  if (!std::isfinite(value)) return;
  State& s = S();
  auto it = s.sourceIds.find(id);
  if (it == s.sourceIds.end()) return;
  Source& src = s.sources[it->second];
  if (!src.feeds.empty()) Tell(InputListener::Call::Source, id, value);
  if (src.kind == SourceKind::Delta) {
    src.pending += value;
    return;
  }
  src.value = value;
  RetargetFeeds(src);
}

void Input::ReleaseDevice(std::string_view device) {
  for (Source& src : S().sources) {
    const std::string_view id = src.id;
    if (id.size() <= device.size() || id.substr(0, device.size()) != device || id[device.size()] != ':') continue;
    // Told as the feed that undoes it: a level to 0, motion taken back.
    if (!src.feeds.empty()) {
      if (src.kind == SourceKind::Delta && src.pending != 0) Tell(InputListener::Call::Source, id, -src.pending);
      else if (src.kind != SourceKind::Delta && src.value != 0) Tell(InputListener::Call::Source, id, 0);
    }
    src.value = src.pending = 0;
    RetargetFeeds(src);
  }
}

bool Input::IsSourceBound(std::string_view id) {
  const State& s = S();
  auto it = s.sourceIds.find(id);
  return it != s.sourceIds.end() && !s.sources[it->second].feeds.empty();
}

// An undefined name reads as not pressed, as in the other button and key queries, and axes read 0.
bool Input::GetButton(std::string_view n) {
  const Entry* e = Find(InputKind::Button, n);
  return e && e->b.held;
}
bool Input::GetButtonDown(std::string_view n) {
  const Entry* e = Find(InputKind::Button, n);
  return e && e->b.down;
}
bool Input::GetButtonUp(std::string_view n) {
  const Entry* e = Find(InputKind::Button, n);
  return e && e->b.up;
}
bool Input::GetKey(std::string_view n) {
  const Entry* e = Find(InputKind::Key, n);
  return e && e->b.held;
}
bool Input::GetKeyDown(std::string_view n) {
  const Entry* e = Find(InputKind::Key, n);
  return e && e->b.down;
}
bool Input::GetKeyUp(std::string_view n) {
  const Entry* e = Find(InputKind::Key, n);
  return e && e->b.up;
}
float Input::GetAxis(std::string_view n) {
  const Entry* e = Find(InputKind::Axis, n);
  return e ? e->smoothed : 0.0f;
}
float Input::GetAxisRaw(std::string_view n) {
  const Entry* e = Find(InputKind::Axis, n);
  return e ? e->raw : 0.0f;
}

// Call once per frame, before game code reads input: a second call would end the down and up edges
// early.
void Input::BeginFrame(float unscaledDelta) {
  State& s = S();
  // Motion must be published before the entries are updated, because UpdateAxis reads frame.
  for (Source& src : s.sources) {
    if (src.kind != SourceKind::Delta) continue;
    src.frame = src.pending;
    src.pending = 0;
  }
  const bool traceEdges = trace::InputEdges();
  for (Entry& e : s.entries) {
    if (e.kind == InputKind::Axis) {
      UpdateAxis(e, unscaledDelta);
      continue;
    }
    Advance(e.b);
    if (traceEdges && (e.b.down || e.b.up))
      trace::Emit(kinds::Input, {{"name", e.name}, {"type", KindWord(e.kind)}, {"edge", e.b.down ? "down" : "up"}});
  }
}

void Input::Reset() {
  S() = State();
  g_listener = nullptr;
}

}  // namespace engine
