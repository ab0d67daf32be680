#pragma once
// The world: every live object, the frame loop and the per-frame services.
// One world is current at a time (the game has one; each test makes its own).
//
// Frame order:
//   1. time advances; frame hooks run (the script runner); the systems'
//      BeginFrame (the input kit first)
//   2. pending Start calls (creation order)
//      Start order: pending Starts run in creation order, whatever the
//      types' execution order, at the frame start and again after the
//      physics steps. A component created (or first enabled) during Update,
//      a routine, LateUpdate or the GUI pass starts at the next frame's
//      start; one created during a physics step starts in the same frame,
//      before Update. Awake and OnEnable run at once inside AddComponent,
//      Instantiate and SetActive; a copy gets its position before its Awake.
//   3. physics steps, as many as the accumulated scaled time allows:
//      FixedUpdate on every component, then each system's FixedStep
//   4. pending Start calls for components that appeared during the steps
//   5. Update
//   6. scheduled calls (Invoke), then routines
//   7. LateUpdate, then the systems' LateFrame (animators apply their clips
//      and send their events, particle systems move: what they write is read
//      by the next frame's Update and LateUpdate)
//   8. OnGUI (only when a GUI pass is attached)
//   9. delayed and deferred destroys (OnDisable, OnDestroy, then gone)
//  10. the systems' EndFrame (last, the scene manager: a requested scene
//      load replaces the scene)
//
// Engine services join the frame as world systems (the hooks below), never
// as lines added to Frame. Their order within each hook is their
// updateOrder() (engine/core/update_order.h), then the order they were added.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/update_order.h"

namespace engine {

// An engine subsystem taking part in the frame (input, physics, navigation,
// scene loading, ...).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int updateOrder() const { return update_order::kSystemDefault; }
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void LateFrame() {}
  // After the deferred destroys: the last thing of a frame.
  virtual void EndFrame() {}
  virtual void OnObjectDestroyed(GameObject&) {}
  virtual void OnSceneReplaced() {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // ---- objects ----
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A root that is not in the scene yet: nothing wakes until CommitStaged.
  GameObject* CreateStaged(std::string name);
  // Deferred to the end of the frame; the rest of the frame runs as normal.
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c);
  // At once, for the few places that need it.
  void DestroyImmediate(GameObject* obj);
  void DontDestroyOnLoad(GameObject* obj);
  // Copies of object trees: engine/scene/clone.h (Instantiate).

  // ---- finding (active objects only unless said otherwise) ----
  GameObject* FindWithTag(std::string_view tag) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // A name, or a path "Root/Child/Leaf" from a scene root.
  GameObject* Find(std::string_view nameOrPath) const;
  // Any object by path, active or not (scripts, scene references).
  GameObject* FindByPath(std::string_view path) const;
  void FindObjectsInLayer(int layer, std::vector<GameObject*>& out) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  // Every parentless object in the world: active or not, kept across loads
  // or not, in the order they became roots (a detached child joins the end).
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The parentless objects a scene-wide search sees: active ones only, by
  // default, and those kept across loads (the fader, the ad service) among
  // them: callers that must leave those alone filter by layer or name.
  void GetRootObjects(std::vector<GameObject*>& out, bool includeInactive = false) const;

  // ---- frame ----
  void Frame(float unscaledDelta);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  // The scene manager is a system too: engine/scene/scene_manager.h (SceneManager::Of).

  void AddSystem(std::unique_ptr<WorldSystem> system);
  // Systems every new world starts with (the input kit, the scene manager),
  // added once per process by the engine's registration.
  using SystemFactory = std::unique_ptr<WorldSystem> (*)(World&);
  static void AddStandardSystem(SystemFactory make);
  const std::vector<std::unique_ptr<WorldSystem>>& systems() const { return systems_; }
  template <class T>
  T* GetSystem() const;
  // The world's system of type T, made from the world on first use.
  template <class T>
  T& GetOrAddSystem();
  // Called each frame right after time advances, before the systems (script actions).
  void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
  void SetGuiPass(std::function<void()> begin, std::function<void()> end) {
    guiBegin_ = std::move(begin);
    guiEnd_ = std::move(end);
  }

  // The components a phase (kPhaseUpdate, kPhaseFixedUpdate, ...) reaches, in
  // the order it reaches them: execution order, then creation. An entry is
  // null for a component removed since the list was last compacted.
  const std::vector<Component*>& RunOrder(uint32_t phase) const;

  // Timing switch: every per-frame call slower than `ms` is printed on
  // standard error (not the game log, which stays deterministic), with one
  // line of totals per frame. Negative turns it off.
  void SetProfileThreshold(double ms) { profileMs_ = ms; }

  // A fault raised by game code: logged, play goes on, the exit status tells.
  void ReportFault(const std::string& where, const std::string& what);
  int faultCount() const { return faults_; }

  // ---- used by the object model and the scene loader ----
  void OnActivated(GameObject& obj);    // obj became active in hierarchy
  void OnDeactivated(GameObject& obj);  // obj left the active hierarchy
  void OnComponentAdded(Component& c);
  void OnComponentEnabledChanged(Component& c);
  void AddRoot(GameObject* obj);
  void RemoveRoot(GameObject* obj);
  // Scene replacement: destroy every root that does not survive loads.
  void DestroySceneObjects();
  // Staged objects (built by a load, not yet in the scene) are dropped with no callbacks.
  void DiscardStaged(GameObject* root);
  void DiscardStaged(const std::vector<GameObject*>& roots);
  // Into the scene (or below `parent`, keeping local poses), then awake.
  void CommitStaged(const std::vector<GameObject*>& roots, Transform* parent = nullptr);
  uint64_t NextSeq() { return ++seq_; }

  // Scheduled calls (Component::Invoke).
  void Schedule(Component* owner, std::string_view name, std::function<void()> fn, float delay, float period);
  void CancelScheduled(Component* owner, const std::string_view* name);
  bool IsScheduled(const Component* owner, std::string_view name) const;

  // Runs a callback, reporting anything it throws as a fault.
  template <class F>
  void Guard(Component* c, const char* what, F&& f);

 private:
  void RunStarts();
  void RunPhase(std::vector<Component*>& list, void (Component::*fn)(), const char* what);
  void RunScheduled();
  void ProcessDestroys();
  void DestroyNow(GameObject* obj);
  void CollectSubtree(GameObject* obj, std::vector<GameObject*>& out);
  void RemoveFromLists(Component* c);
  void CompactLists();
  void Activate(Component& c);
  std::vector<Component*>* ListFor(uint32_t phase);
  void InsertIntoLists(Component* c);

  static World* current_;
  TimeState time_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::vector<std::function<void()>> frameHooks_;
  std::function<void()> guiBegin_, guiEnd_;

  std::vector<GameObject*> roots_;
  std::vector<GameObject*> allObjects_;
  std::vector<Component*> updateList_, fixedList_, lateList_, guiList_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> deferredInserts_;
  int phaseDepth_ = 0;
  bool listsDirty_ = false;

  struct Scheduled {
    Component* owner;
    std::string name;
    std::function<void()> fn;
    double due;
    float period;
    bool cancelled;
  };
  std::vector<Scheduled> scheduled_;
  bool inScheduledPass_ = false;

  struct DelayedDestroy {
    Ref<GameObject> obj;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  // Kept between destructions, so taking a body apart allocates nothing
  // once one as large has gone before.
  std::vector<GameObject*> spareNodes_, spareStack_;
  std::vector<Ref<Component>> pendingDestroyComponents_;

  std::vector<GameObject*> scratch_;
  // Work lists of (de)activation walks, one pair per nesting level (a
  // callback may switch other objects on or off): kept, so showing and
  // hiding objects (pooled ones every frame) allocates nothing once warm.
  struct WalkLists {
    std::vector<GameObject*> nodes, stack;
  };
  std::vector<std::unique_ptr<WalkLists>> walkLists_;
  size_t walkDepth_ = 0;
  WalkLists& EnterWalk();
  uint64_t seq_ = 0;
  int faults_ = 0;
  double profileMs_ = -1;
  double profileFrameMs_ = 0;
  int profileCalls_ = 0;
};

template <class T>
T* World::GetSystem() const {
  for (const auto& s : systems_)
    if (T* t = dynamic_cast<T*>(s.get())) return t;
  return nullptr;
}

template <class T>
T& World::GetOrAddSystem() {
  if (T* s = GetSystem<T>()) return *s;
  auto owned = std::make_unique<T>(*this);
  T* raw = owned.get();
  AddSystem(std::move(owned));
  return *raw;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (GameObject* r : roots_)
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (GameObject* r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
}

template <class F>
void World::Guard(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportFault(c ? c->typeName() + "." + what + " on \"" + c->gameObject().Path() + "\"" : what, e.what());
  } catch (...) {
    ReportFault(c ? c->typeName() + "." + what : what, "unknown exception");
  }
}

}  // namespace engine
