#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace engine {

// The world built last or, once frames run, the one whose Frame was entered last.
World* World::current_ = nullptr;

namespace {
// Slack for rounding in summed times: 0.0199999 gathered seconds still count as a full 0.02 step.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxStepsPerFrame = 100;

// A function-local static exists from the first call on, so factories can be added during static
// initialization, whatever the order of the source files.
std::vector<World::SystemFactory>& StandardSystems() {
  static std::vector<World::SystemFactory> list;
  return list;
}

// Compares execution order alone; on a tie it is false both ways, and InsertIntoLists then decides
// by seq_.
bool Earlier(const Component* a, const Component* b) {
  if (a->type().executionOrder != b->type().executionOrder)
    return a->type().executionOrder < b->type().executionOrder;
  return false;
}
}  // namespace

World::World() {
  // Set before the factories run, so a system can already call World::Current() while it is being
  // built.
  current_ = this;
  routines_.onFault = [](void* ctx, const std::string& text) {
    static_cast<World*>(ctx)->ReportFault("routine", text);
  };
  routines_.onFaultCtx = this;
  for (SystemFactory make : StandardSystems()) AddSystem(make(*this));
}

// Adding the same factory again has no effect, and worlds that already exist do not gain the
// system.
void World::AddStandardSystem(SystemFactory make) {
  auto& list = StandardSystems();
  if (std::find(list.begin(), list.end(), make) == list.end()) list.push_back(make);
}

World::~World() {
  // Tear down without callbacks: the process or the test is done with it.
  for (GameObject* o : allObjects_)
    for (auto& c : o->components_) {
      routines_.StopAll(c.get());
      c->dead_ = true;
    }
  scheduled_.clear();
  // Last added (and latest in the frame) first: the scene manager lets go of
  // a half-built load while the others still stand.
  while (!systems_.empty()) systems_.pop_back();
  // Objects are freed after the systems, so a system can still reach them while it is being
  // destroyed.
  std::vector<GameObject*> all = allObjects_;
  for (GameObject* o : all) delete o;
  allObjects_.clear();
  roots_.clear();
  if (current_ == this) current_ = nullptr;
}

World& World::Current() {
  if (!current_) throw std::logic_error("no world");
  return *current_;
}
World* World::CurrentOrNull() { return current_; }

// ---- objects --------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto* obj = new GameObject(this, std::move(name));
  allObjects_.push_back(obj);
  if (parent) {
    // A child takes over its parent's staged state. Under a staged or inactive parent it begins
    // inactive, and its components wake when the subtree is activated.
    obj->staged_ = parent->gameObject().staged_;
    obj->transform_.parent_ = parent;
    parent->children_.push_back(&obj->transform_);
    obj->activeInHierarchy_ = !obj->staged_ && parent->gameObject().activeInHierarchy_;
  } else {
    roots_.push_back(obj);
    obj->activeInHierarchy_ = true;
  }
  return obj;
}

// Being outside roots_ hides the object from the Find functions, and being inactive keeps
// OnComponentAdded from waking its components while it is put together.
GameObject* World::CreateStaged(std::string name) {
  auto* obj = new GameObject(this, std::move(name));
  allObjects_.push_back(obj);
  obj->staged_ = true;
  obj->activeInHierarchy_ = false;
  return obj;
}

void World::AddRoot(GameObject* obj) { roots_.push_back(obj); }

void World::RemoveRoot(GameObject* obj) {
  auto it = std::find(roots_.begin(), roots_.end(), obj);
  if (it != roots_.end()) roots_.erase(it);
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->dead_) return;
  if (delay > 0) {
    // The delay counts in scaled time. destroyPending_ stays false meanwhile, so a Destroy without
    // delay can still come first; the Ref then reads as empty when this entry is looked at.
    delayedDestroys_.push_back({Ref<GameObject>(obj), time_.time + delay});
    return;
  }
  if (obj->destroyPending_) return;
  // The flag keeps the object from being queued twice. It stays alive and usable until
  // ProcessDestroys runs.
  obj->destroyPending_ = true;
  pendingDestroyObjects_.push_back(Ref<GameObject>(obj));
}

void World::Destroy(Component* c) {
  if (!c || c->dead_ || c->destroyPending_) return;
  c->destroyPending_ = true;
  pendingDestroyComponents_.push_back(Ref<Component>(c));
}

// Runs the callbacks and frees the whole subtree before returning, so raw pointers into it are
// invalid afterwards.
void World::DestroyImmediate(GameObject* obj) {
  if (!obj || obj->dead_) return;
  DestroyNow(obj);
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  Transform& root = obj->transform().root();
  // DestroySceneObjects tests only roots for this flag, so marking a child preserves the whole
  // tree it belongs to.
  root.gameObject().persistent_ = true;
}

// ---- finding --------------------------------------------------------------

namespace {
template <class Pred>
GameObject* FindFirst(GameObject* obj, const Pred& pred, bool activeOnly) {
  if (obj->destroyPending() && false) return nullptr;
  // Nothing below an inactive object can be active, so the whole branch is skipped.
  if (activeOnly && !obj->activeInHierarchy()) return nullptr;
  if (pred(*obj)) return obj;
  for (Transform* c : obj->transform().children())
    if (GameObject* f = FindFirst(&c->gameObject(), pred, activeOnly)) return f;
  return nullptr;
}
template <class Pred>
void FindAll(GameObject* obj, const Pred& pred, bool activeOnly, std::vector<GameObject*>& out) {
  if (activeOnly && !obj->activeInHierarchy()) return;
  if (pred(*obj)) out.push_back(obj);
  for (Transform* c : obj->transform().children()) FindAll(&c->gameObject(), pred, activeOnly, out);
}
}  // namespace

GameObject* World::FindWithTag(std::string_view tag) const {
  auto pred = [&](const GameObject& o) { return o.tag == tag; };
  for (GameObject* r : roots_)
    if (GameObject* f = FindFirst(r, pred, true)) return f;
  return nullptr;
}

// Appends matches to `out` in hierarchy order without clearing it first.
void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  auto pred = [&](const GameObject& o) { return o.tag == tag; };
  for (GameObject* r : roots_) FindAll(r, pred, true, out);
}

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = FindByPath(nameOrPath);
    // The path lookup ignores active state and stops at its first hit; if that object is inactive
    // the result is null.
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  auto pred = [&](const GameObject& o) { return o.name == nameOrPath; };
  for (GameObject* r : roots_)
    if (GameObject* f = FindFirst(r, pred, true)) return f;
  return nullptr;
}

// If the rest of the path is not below one root, later roots of the same name are tried: with two
// roots "A" where only the second has a child "b", "A/b" still finds it. Inactive objects count.
GameObject* World::FindByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name != first || r->dead_) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void World::GetRootObjects(std::vector<GameObject*>& out, bool includeInactive) const {
  for (GameObject* r : roots_)
    if (!r->dead_ && (includeInactive || r->activeInHierarchy())) out.push_back(r);
}

void World::FindObjectsInLayer(int layer, std::vector<GameObject*>& out) const {
  auto pred = [&](const GameObject& o) { return o.layer() == layer; };
  for (GameObject* r : roots_) FindAll(r, pred, true, out);
}

// ---- activation -----------------------------------------------------------

World::WalkLists& World::EnterWalk() {
  // A callback may start another walk, so each nesting depth has its own pair of lists, kept for
  // reuse. They are held by pointer, so an outer walk's references stay valid when walkLists_
  // grows.
  if (walkDepth_ == walkLists_.size()) walkLists_.push_back(std::make_unique<WalkLists>());
  WalkLists& lists = *walkLists_[walkDepth_++];
  lists.nodes.clear();
  lists.stack.clear();
  return lists;
}

namespace {
// Gives the depth back on each way out of the walk, exceptions included.
struct WalkExit {
  size_t& depth;
  ~WalkExit() { --depth; }
};
}  // namespace

void World::OnActivated(GameObject& obj) {
  // Mark the subtree first, then call: callbacks see a consistent hierarchy.
  WalkLists& lists = EnterWalk();
  WalkExit exit{walkDepth_};
  std::vector<GameObject*>& nodes = lists.nodes;
  std::vector<GameObject*>& stack = lists.stack;
  stack.push_back(&obj);
  while (!stack.empty()) {
    GameObject* n = stack.back();
    stack.pop_back();
    // The starting object's own activeSelf_ is not tested, because the callers have settled that.
    // A child that is switched off cuts off its whole branch.
    if (n->dead_ || (n != &obj && !n->activeSelf_)) continue;
    n->activeInHierarchy_ = true;
    nodes.push_back(n);
    const auto& ch = n->transform_.children_;
    // Pushed in reverse so that the first child is popped first, which gives hierarchy order.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* n : nodes) {
    if (n->dead_) continue;
    // Awake may add components and move the vector's storage, so the loop goes by index and reads
    // the size anew each time.
    for (size_t i = 0; i < n->components_.size(); ++i) {
      // An earlier callback may have deactivated this object; its remaining components then wait
      // for the next activation.
      if (!n->activeInHierarchy_) break;
      Activate(*n->components_[i]);
    }
  }
}

// Sends what is still due, in the order Awake, OnEnable, Start, with Start only queued for
// RunStarts. Awake runs once per component, even for a disabled one, while enableDelivered_ pairs
// each OnEnable with one OnDisable.
void World::Activate(Component& c) {
  if (c.dead_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    // An insert in the middle of a list being walked by index would shift its entries and could
    // run one of them twice.
    if (phaseDepth_ > 0) deferredInserts_.push_back(&c);
    else InsertIntoLists(&c);
    Guard(&c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have destroyed the component or deactivated its object, and then neither OnEnable
  // nor Start is due.
  if (c.dead_ || !c.owner_->activeInHierarchy_) return;
  if (c.enabled_ && !c.enableDelivered_) {
    c.enableDelivered_ = true;
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
  }
  // startQueued_ stops a component that is toggled off and on before its Start from being queued
  // twice.
  if (c.enabled_ && !c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
}

void World::OnDeactivated(GameObject& obj) {
  WalkLists& lists = EnterWalk();
  WalkExit exit{walkDepth_};
  std::vector<GameObject*>& nodes = lists.nodes;
  std::vector<GameObject*>& stack = lists.stack;
  stack.push_back(&obj);
  while (!stack.empty()) {
    GameObject* n = stack.back();
    stack.pop_back();
    // An object that is already inactive has only inactive descendants, so its branch needs no
    // visit.
    if (!n->activeInHierarchy_) continue;
    n->activeInHierarchy_ = false;
    nodes.push_back(n);
    const auto& ch = n->transform_.children_;
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* n : nodes) {
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      if (c->dead_) continue;
      // Deactivating the object ends its routines and scheduled calls. Disabling just the
      // component, in OnComponentEnabledChanged, does not stop them.
      routines_.StopAll(c);
      CancelScheduled(c, nullptr);
      if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
}

// Under an inactive object the component waits, and OnActivated wakes it later.
void World::OnComponentAdded(Component& c) {
  if (c.owner_->activeInHierarchy_) Activate(c);
}

void World::OnComponentEnabledChanged(Component& c) {
  // Nothing to send yet: Activate reads enabled_ itself once the object becomes active.
  if (!c.owner_->activeInHierarchy_ || !c.awoken_) return;
  if (c.enabled_) {
    Activate(c);
  } else if (c.enableDelivered_) {
    c.enableDelivered_ = false;
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::InsertIntoLists(Component* c) {
  const uint32_t ph = c->type().phases;
  for (uint32_t bit : {kPhaseUpdate, kPhaseFixedUpdate, kPhaseLateUpdate, kPhaseGui}) {
    if (!(ph & bit)) continue;
    std::vector<Component*>& list = *ListFor(bit);
    // Creation order within the same execution order; usually an append.
    auto pos = list.end();
    // Walks back from the end past entries that must run later: with orders 0, 0, 100, a newer
    // component of order 0 lands between the second 0 and the 100.
    while (pos != list.begin()) {
      Component* prev = *(pos - 1);
      if (!prev || Earlier(prev, c) || (!Earlier(c, prev) && prev->seq_ < c->seq_)) break;
      --pos;
    }
    list.insert(pos, c);
  }
}

const std::vector<Component*>& World::RunOrder(uint32_t phase) const {
  switch (phase) {
    case kPhaseUpdate: return updateList_;
    case kPhaseFixedUpdate: return fixedList_;
    case kPhaseLateUpdate: return lateList_;
    default: return guiList_;
  }
}

std::vector<Component*>* World::ListFor(uint32_t phase) {
  return const_cast<std::vector<Component*>*>(&std::as_const(*this).RunOrder(phase));
}

// ---- frame ----------------------------------------------------------------

namespace {
// A list built for one pass and dropped after it takes its room from a
// spare (or from the pending list it drains) and gives the room back when
// the pass ends, so passes allocate nothing once one as long has run. A
// nested pass finds the spare taken (or refilled) and grows its own.
template <class T>
void TakeSpare(std::vector<T>& spare, std::vector<T>& list) {
  list.swap(spare);
  list.clear();
}
template <class T>
void GiveBack(std::vector<T>& spare, std::vector<T>& list) {
  list.clear();
  if (spare.empty() && list.capacity() > spare.capacity()) spare.swap(list);
}
}  // namespace

// Systems may be added while the world walks its systems (a physics callback
// creating the first agent): every walk goes by index.
void World::AddSystem(std::unique_ptr<WorldSystem> system) {
  // Moves only past strictly higher orders, so a system of order 0 added to -1000, 0, 1000 lands
  // after the existing 0.
  auto pos = systems_.end();
  while (pos != systems_.begin() && (*(pos - 1))->updateOrder() > system->updateOrder()) --pos;
  systems_.insert(pos, std::move(system));
}

void World::ReportFault(const std::string& where, const std::string& what) {
  ++faults_;
  Log::Error("Uncaught fault in " + where + ": " + what);
}

void World::RunStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  // Creation numbers are unique: a plain sort gives the one order.
  std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->seq_ < b->seq_; });
  for (Component* c : batch) {
    if (!c) continue;
    c->startQueued_ = false;
    if (c->dead_ || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    Guard(c, "Start", [&] { c->Start(); });
  }
  GiveBack(pendingStart_, batch);
}

void World::RunPhase(std::vector<Component*>& list, void (Component::*fn)(), const char* what) {
  // Components woken during the pass join the lists after it; they have
  // not started yet, so they would be skipped anyway.
  ++phaseDepth_;
  // A negative profileMs_ turns profiling off, and this loop then avoids the clock reads.
  // Otherwise the value is the duration in milliseconds above which a single call is printed.
  if (profileMs_ < 0) {
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      // Tested right before each call, so a component that an earlier one switched off in this
      // pass is already skipped. Null slots remain from removed components.
      if (!c || c->dead_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
      Guard(c, what, [&] { (c->*fn)(); });
    }
  } else {
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c || c->dead_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
      const auto t0 = std::chrono::steady_clock::now();
      Guard(c, what, [&] { (c->*fn)(); });
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      profileFrameMs_ += ms;
      ++profileCalls_;
      if (ms > profileMs_)
        std::fprintf(stderr, "[profile] frame %llu: %s.%s on \"%s\" took %.3f ms\n",
                     static_cast<unsigned long long>(time_.frameCount), c->typeName().c_str(), what,
                     c->owner_->Path().c_str(), ms);
    }
  }
  if (--phaseDepth_ == 0 && !deferredInserts_.empty()) {
    std::vector<Component*> batch;
    batch.swap(deferredInserts_);
    for (Component* d : batch)
      if (!d->dead_) InsertIntoLists(d);
  }
}

void World::Schedule(Component* owner, std::string_view name, std::function<void()> fn, float delay,
                     float period) {
  // A negative delay counts as 0, and a period of 0 or less means a single call. With delay 0, a
  // call scheduled from Update or from another scheduled call still runs in this frame's pass.
  scheduled_.push_back({owner, std::string(name), std::move(fn), time_.time + std::max(0.0f, delay), period, false});
}

// A null name cancels all of the owner's calls. During the pass entries are only marked, because
// RunScheduled relies on their indices.
void World::CancelScheduled(Component* owner, const std::string_view* name) {
  for (auto& s : scheduled_)
    if (s.owner == owner && (!name || s.name == *name)) s.cancelled = true;
  if (!inScheduledPass_)
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) { return s.cancelled; }),
                     scheduled_.end());
}

bool World::IsScheduled(const Component* owner, std::string_view name) const {
  for (const auto& s : scheduled_)
    if (!s.cancelled && s.owner == owner && s.name == name) return true;
  return false;
}

void World::RunScheduled() {
  if (scheduled_.empty()) return;
  inScheduledPass_ = true;
  for (size_t i = 0; i < scheduled_.size(); ++i) {
    if (scheduled_[i].cancelled || time_.time + kTimeEpsilon < scheduled_[i].due) continue;
    Component* owner = scheduled_[i].owner;
    // Counting from the due time avoids drift: due at 1.0 with period 0.5 and run at 1.03, the
    // next is at 1.5. An entry runs at most once per pass, so missed repeats catch up one per
    // frame. A single call is marked cancelled before it runs, so IsScheduled is false inside it.
    if (scheduled_[i].period > 0) scheduled_[i].due += scheduled_[i].period;  // keep the phase
    else scheduled_[i].cancelled = true;
    // Moved out while it runs (the list may grow); indices stay valid because
    // nothing is erased during the pass.
    std::function<void()> fn = std::move(scheduled_[i].fn);
    Guard(owner, "scheduled call", [&] { fn(); });
    // Looked up by index again, since the call may have scheduled more and moved the vector's
    // storage.
    scheduled_[i].fn = std::move(fn);
  }
  inScheduledPass_ = false;
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) { return s.cancelled; }),
                   scheduled_.end());
}

void World::Frame(float unscaledDelta) {
  current_ = this;
  TimeState& t = time_;
  ++t.frameCount;
  if (unscaledDelta < 0) unscaledDelta = 0;
  t.unscaledDeltaTime = unscaledDelta;
  // The cap limits scaled time only. With a maximum of 0.1 and a time scale of 0.5, a 0.4 second
  // frame gives a deltaTime of 0.05, while unscaledTime still gains 0.4.
  const float clamped = std::min(unscaledDelta, t.maximumDeltaTime);
  t.deltaTime = clamped * t.timeScale;
  t.unscaledTime += unscaledDelta;
  t.time += t.deltaTime;
  t.timeSinceLevelLoad += t.deltaTime;
  // Closes a fifth of the gap each frame: a smoothed 0.010 followed by a frame of 0.020 gives
  // 0.012. The first frame has no past value, so it is taken as it is.
  t.smoothUnscaled = t.frameCount == 1 ? clamped : t.smoothUnscaled + (clamped - t.smoothUnscaled) * 0.2f;
  t.smoothDeltaTime = t.smoothUnscaled * t.timeScale;
  if (t.audioRunning) t.audioTime += unscaledDelta;
  routines_.SetClock(t.time, t.frameCount);
  trace::BeginFrame(t.frameCount, t.unscaledTime);

  for (auto& hook : frameHooks_) hook();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  RunStarts();

  if (t.timeScale > 0 && t.fixedDeltaTime > 0) {
    t.accumulator += t.deltaTime;
    int steps = 0;
    // Time left over waits for the next frame: with a step of 0.02, a deltaTime of 0.05 runs two
    // steps and keeps 0.01.
    while (t.accumulator + kTimeEpsilon >= t.fixedDeltaTime && steps < kMaxStepsPerFrame) {
      // Copied, so the accumulator, the fixed clock and the systems all use one length even if a
      // FixedUpdate changes fixedDeltaTime.
      const float step = t.fixedDeltaTime;
      t.accumulator -= step;
      t.fixedTime += step;
      t.inFixedStep = true;
      // Routines see fixed time during the steps; the frame's time is put back after the loop.
      routines_.SetClock(t.fixedTime, t.frameCount);
      RunPhase(fixedList_, &Component::FixedUpdate, "FixedUpdate");
      for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(step);
      t.inFixedStep = false;
      ++steps;
    }
    // Drops the backlog at the step limit, so one very slow frame does not burden the following
    // ones.
    if (steps == kMaxStepsPerFrame) t.accumulator = 0;
    routines_.SetClock(t.time, t.frameCount);
  }

  // A second round, so components created during the fixed steps start before this frame's Update.
  RunStarts();
  RunPhase(updateList_, &Component::Update, "Update");
  RunScheduled();
  routines_.ResumeDue();
  RunPhase(lateList_, &Component::LateUpdate, "LateUpdate");
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame();
  if (guiBegin_) {
    guiBegin_();
    RunPhase(guiList_, &Component::OnGUI, "OnGUI");
    if (guiEnd_) guiEnd_();
  }
  // Runs after the component phases, so an object passed to Destroy in Update is still valid in
  // LateUpdate and OnGUI.
  ProcessDestroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
  trace::EndFrame();
  if (profileMs_ >= 0) {
    std::fprintf(stderr, "[profile] frame %llu: %d calls, %.3f ms in components\n",
                 static_cast<unsigned long long>(t.frameCount), profileCalls_, profileFrameMs_);
    profileCalls_ = 0;
    profileFrameMs_ = 0;
  }
}

// ---- destruction ----------------------------------------------------------

void World::CollectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
  // Parents before children, children in order, without recursion: a tree
  // may be deep.
  std::vector<GameObject*> stack;
  TakeSpare(spareStack_, stack);
  stack.push_back(obj);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    const auto& children = o->transform_.children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  GiveBack(spareStack_, stack);
}

void World::ProcessDestroys() {
  if (!delayedDestroys_.empty()) {
    for (auto& d : delayedDestroys_)
      if (time_.time + kTimeEpsilon >= d.due) {
        if (GameObject* o = d.obj.get()) Destroy(o);
        d.obj.reset();
      }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.obj; }),
                           delayedDestroys_.end());
  }
  // Callbacks may destroy more; keep going until nothing is pending.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(pendingDestroyComponents_);
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->dead_) continue;
      if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
      }
      if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
      routines_.StopAll(c);
      CancelScheduled(c, nullptr);
      c->dead_ = true;
      RemoveFromLists(c);
      auto& v = c->owner_->components_;
      v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
              v.end());
    }
    GiveBack(pendingDestroyComponents_, comps);
    std::vector<Ref<GameObject>> objs;
    objs.swap(pendingDestroyObjects_);
    for (auto& r : objs)
      if (GameObject* o = r.get()) DestroyNow(o);
    GiveBack(pendingDestroyObjects_, objs);
  }
}

// Sets entries to null instead of erasing them, so the positions in each list stay put until
// CompactLists.
void World::RemoveFromLists(Component* c) {
  for (auto* list : {&updateList_, &fixedList_, &lateList_, &guiList_, &pendingStart_, &deferredInserts_})
    for (auto& p : *list)
      if (p == c) p = nullptr;
  listsDirty_ = true;
}

void World::CompactLists() {
  if (!listsDirty_) return;
  for (auto* list : {&updateList_, &fixedList_, &lateList_, &guiList_, &pendingStart_, &deferredInserts_})
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
  listsDirty_ = false;
}

void World::DestroyNow(GameObject* obj) {
  if (obj->dead_) return;
  std::vector<GameObject*> nodes;
  TakeSpare(spareNodes_, nodes);
  CollectSubtree(obj, nodes);
  if (obj->activeInHierarchy_) OnDeactivated(*obj);
  for (GameObject* n : nodes) {
    if (n->dead_) continue;
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      if (c->dead_) continue;
      if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
      routines_.StopAll(c);
      CancelScheduled(c, nullptr);
    }
  }
  for (GameObject* n : nodes) {
    if (n->dead_) continue;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectDestroyed(*n);
  }
  // Unlink the subtree root; the rest goes with it.
  if (Transform* p = obj->transform_.parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform_), sib.end());
    obj->transform_.parent_ = nullptr;
    obj->transform_.Moved();
  } else {
    RemoveRoot(obj);
  }
  for (GameObject* n : nodes) {
    n->dead_ = true;
    for (auto& c : n->components_) {
      // OnDestroy above may have started routines or scheduled calls.
      routines_.StopAll(c.get());
      CancelScheduled(c.get(), nullptr);
      c->dead_ = true;
      RemoveFromLists(c.get());
    }
  }
  CompactLists();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    GameObject* n = *it;
    auto pos = std::find(allObjects_.begin(), allObjects_.end(), n);
    if (pos != allObjects_.end()) {
      *pos = allObjects_.back();
      allObjects_.pop_back();
    }
    delete n;
  }
  GiveBack(spareNodes_, nodes);
}

void World::DestroySceneObjects() {
  // Gathered first, because DestroyNow changes roots_ while it works.
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!r->persistent_) doomed.push_back(r);
  for (GameObject* r : doomed) {
    // A callback of an earlier root may already have destroyed this one; the Ref shows that
    // without touching freed memory.
    Ref<GameObject> ref(r);
    if (ref) DestroyNow(r);
  }
  delayedDestroys_.clear();
}

void World::DiscardStaged(GameObject* root) { DiscardStaged(std::vector<GameObject*>{root}); }

// Frees the staged trees without sending callbacks or telling the systems. It does not unlink the
// roots from a parent or from roots_, so they must be staged roots that were not committed.
void World::DiscardStaged(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> nodes;
  for (GameObject* r : roots) CollectSubtree(r, nodes);
  if (nodes.empty()) return;
  for (GameObject* n : nodes) {
    n->dead_ = true;
    for (auto& c : n->components_) c->dead_ = true;
  }
  // One pass over each list for the whole batch: the staged objects are
  // exactly the dead ones still marked staged.
  for (auto* list : {&updateList_, &fixedList_, &lateList_, &guiList_, &pendingStart_, &deferredInserts_})
    for (auto& p : *list)
      if (p && p->dead_ && p->gameObject().staged_) {
        p = nullptr;
        listsDirty_ = true;
      }
  CompactLists();
  // One sweep over all objects replaces a search for each freed one.
  std::erase_if(allObjects_, [](const GameObject* o) { return o->dead_ && o->staged_; });
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) delete *it;
}

void World::CommitStaged(const std::vector<GameObject*>& roots, Transform* parent) {
  for (GameObject* r : roots) {
    std::vector<GameObject*> nodes;
    CollectSubtree(r, nodes);
    for (GameObject* n : nodes) n->staged_ = false;
    if (parent) {
      r->transform_.parent_ = parent;
      r->transform_.Moved();
      parent->children_.push_back(&r->transform_);
    } else {
      roots_.push_back(r);
    }
  }
  if (parent && !parent->gameObject().activeInHierarchy_) return;
  for (GameObject* r : roots) {
    Ref<GameObject> ref(r);
    if (ref && r->activeSelf_ && !r->activeInHierarchy_) OnActivated(*r);
  }
}

}  // namespace engine
