/*
 * Turns scene files into staged object trees and swaps them in for the current scene. A load reads
 * and checks the document, builds staged roots and then calls Swap, which is reached only when the
 * earlier steps succeeded, so a failed load leaves the current scene alone. LoadScene merely
 * stores a name in requested_ and LoadSceneAsync queues a job in jobs_; EndFrame works through the
 * jobs first and the stored name last. Staged roots stay with their Prepared until Swap commits
 * them or Discard drops them.
 */
#include "engine/scene/scene_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/trace_kinds.h"
#include "engine/core/world.h"
#include "engine/scene/scene_builder.h"
#include "engine/services/resources.h"

namespace engine {

using Json = nlohmann::json;

struct SceneManager::Prepared {
  std::string name;
  Json settings = Json::object();
  std::vector<GameObject*> roots;
};

// Stage 3, set on failure or just before the swap, marks a finished job, which EndFrame then
// erases. The op is shared with the caller and so can outlive the job.
struct SceneManager::AsyncJob {
  std::shared_ptr<AsyncLoad> op;
  int stage = 0;  // 0 read, 1 build, 2 ready to swap
  Json doc;
  Prepared prepared;
};

SceneManager::SceneManager(World& world) : world_(world), settings_(std::make_unique<Json>(Json::object())) {}

SceneManager& SceneManager::Of(World& world) {
  if (auto* s = world.GetSystem<SceneManager>()) return *s;
  auto owned = std::make_unique<SceneManager>(world);
  // The reference is taken before the move, because owned is null afterwards.
  SceneManager& s = *owned;
  world.AddSystem(std::move(owned));
  return s;
}

SceneManager::~SceneManager() {
  // A job waiting at stage 2 still holds staged roots that were never committed.
  for (auto& j : jobs_) Discard(j->prepared);
}

std::string SceneManager::ScenePath(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

bool SceneManager::LoadBuildOrder() {
  std::string why;
  auto text = Resources::LoadText("scenes/build_order.json", &why);
  if (!text) {
    Log::Error("Build order file \"scenes/build_order.json\": " + why);
    return false;
  }
  Json j;
  if (!ParseJsonText(*text, j, why)) {
    Log::Error("Build order file \"scenes/build_order.json\": " + why);
    return false;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    Log::Error("Build order file \"scenes/build_order.json\": expected {\"scenes\": [names]}");
    return false;
  }
  // Names are gathered in a local list, so one bad entry leaves the previous build order
  // untouched.
  std::vector<std::string> order;
  for (const Json& n : j["scenes"]) {
    if (!n.is_string() || !Resources::IsSafeRelativePath(n.get<std::string>())) {
      Log::Error("Build order file \"scenes/build_order.json\": bad scene name " + JsonExcerpt(n));
      return false;
    }
    order.push_back(n.get<std::string>());
  }
  buildOrder_ = std::move(order);
  return true;
}

// A name listed twice gives its first position. A scene outside the build order can still be
// loaded by name; its index is then -1.
int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == name) return static_cast<int>(i);
  return -1;
}

// The last request before the frame ends wins. An empty name counts as no request, since EndFrame
// tests for an empty string.
void SceneManager::LoadScene(std::string_view name) { requested_ = std::string(name); }

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size())) {
    Log::Error("Scene build index " + std::to_string(buildIndex) + " is not in the build order");
    return;
  }
  LoadScene(buildOrder_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  auto job = std::make_unique<AsyncJob>();
  job->op = std::make_shared<AsyncLoad>();
  job->op->scene = std::string(name);
  job->prepared.name = std::string(name);
  auto op = job->op;
  jobs_.push_back(std::move(job));
  return op;
}

namespace {
bool ReadDoc(const std::string& name, Json& doc, std::string& error) {
  if (!Resources::IsSafeRelativePath(name)) {
    error = "scene name " + QuotedExcerpt(name) + " is not a plain name";
    return false;
  }
  if (!LoadJsonAsset(SceneManager::ScenePath(name), doc, error)) return false;
  if (!doc.is_object()) {
    error = "\"" + SceneManager::ScenePath(name) + "\": expected {\"objects\": [...]}";
    return false;
  }
  // Unknown keys are refused so that a slip such as "object" for "objects" fails the load instead
  // of giving an empty scene.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "settings") {
      error = "\"" + SceneManager::ScenePath(name) + "\": unknown key " + QuotedExcerpt(it.key());
      return false;
    }
  if (doc.contains("settings") && !doc["settings"].is_object()) {
    error = "\"" + SceneManager::ScenePath(name) + "\": \"settings\" must be an object";
    return false;
  }
  return true;
}
}  // namespace

bool SceneManager::Prepare(const std::string& name, Prepared& out, std::string& error) {
  Json doc;
  if (!ReadDoc(name, doc, error)) return false;
  out.name = name;
  out.settings = doc.value("settings", Json::object());
  BuildOptions opts;
  opts.file = ScenePath(name);
  // A document without "objects" is valid and builds a scene with no objects of its own.
  return BuildStaged(world_, doc.value("objects", Json::array()), opts, out.roots, error);
}

void SceneManager::Discard(Prepared& p) {
  world_.DiscardStaged(p.roots);
  // Emptying the list keeps the same pointers from being discarded twice.
  p.roots.clear();
}

// The name and settings change before the systems are told and before the commit, so both the
// callbacks and the objects that wake read the values of the new scene.
void SceneManager::Swap(Prepared& p) {
  world_.DestroySceneObjects();
  activeName_ = p.name;
  *settings_ = p.settings;
  trace::Emit(kinds::Scene, {{"name", activeName_}, {"index", BuildIndexOf(activeName_)}});
  world_.time().timeSinceLevelLoad = 0;
  // Size and element are looked up afresh on each pass, so a callback that adds a system does not
  // leave a stale iterator behind.
  for (size_t i = 0; i < world_.systems().size(); ++i) world_.systems()[i]->OnSceneReplaced();
  std::vector<GameObject*> roots;
  roots.swap(p.roots);
  world_.CommitStaged(roots);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  Prepared p;
  std::string error;
  if (!Prepare(std::string(name), p, error)) {
    Log::Error("Scene \"" + std::string(name) + "\" not loaded: " + error);
    return false;
  }
  Swap(p);
  return true;
}

std::string SceneManager::Validate(const std::string& assetPath, bool isTemplate) {
  std::string error;
  Json doc;
  Json objects;
  if (!LoadJsonAsset(assetPath, doc, error)) return error;
  if (isTemplate) {
    // A template file is a single object entry, while BuildStaged takes an array of them.
    objects = Json::array({doc});
  } else {
    // The is_object test in the loop condition lets a document of another kind fall through to the
    // error below; key() would throw on an array.
    for (auto it = doc.begin(); doc.is_object() && it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "settings") return "\"" + assetPath + "\": unknown key " + QuotedExcerpt(it.key());
    if (!doc.is_object()) return "\"" + assetPath + "\": expected {\"objects\": [...]}";
    objects = doc.value("objects", Json::array());
  }
  BuildOptions opts;
  opts.file = assetPath;
  std::vector<GameObject*> roots;
  if (!BuildStaged(world_, objects, opts, roots, error)) return error;
  world_.DiscardStaged(roots);
  return "";
}

// A job moves at most one stage per call. Queued before the end of frame 10, it is read then
// (progress 0.45), built at the end of frame 11 (0.9) and swapped in at the end of frame 12 at the
// earliest.
void SceneManager::EndFrame() {
  // Background loads: read in one frame, build in the next, swap after the
  // game has seen 0.9 for a frame.
  auto fail = [](AsyncJob& job, const std::string& error) {
    Log::Error("Scene \"" + job.op->scene + "\" not loaded: " + error);
    job.op->failed = true;
    // isDone is set on failure too, so a caller that waits for it has to look at failed as well.
    job.op->isDone = true;
    job.stage = 3;
  };
  for (size_t i = 0; i < jobs_.size(); ++i) {
    AsyncJob& job = *jobs_[i];
    std::string error;
    if (job.stage == 0) {
      if (!ReadDoc(job.op->scene, job.doc, error)) {
        fail(job, error);
        continue;
      }
      job.op->progress = 0.45f;
      job.stage = 1;
    } else if (job.stage == 1) {
      job.prepared.settings = job.doc.value("settings", Json::object());
      BuildOptions opts;
      opts.file = ScenePath(job.op->scene);
      if (!BuildStaged(world_, job.doc.value("objects", Json::array()), opts, job.prepared.roots, error)) {
        fail(job, error);
        continue;
      }
      job.op->progress = 0.9f;
      job.stage = 2;
    } else if (job.stage == 2 && job.op->allowSceneActivation) {
      job.stage = 3;
      // Clearing jobs_ below destroys this job, so what is still needed moves into locals first,
      // and job must not be used after that.
      auto op = job.op;
      Prepared p = std::move(job.prepared);
      job.prepared.roots.clear();
      // Other pending jobs and requests are superseded by this scene.
      for (auto& other : jobs_)
        if (other.get() != &job) Discard(other->prepared);
      jobs_.clear();
      // Pending work is cleared before Swap, not after it, so a load requested while the new scene
      // wakes is kept for the next frame.
      requested_.clear();
      Swap(p);
      op->progress = 1.0f;
      op->isDone = true;
      return;
    }
  }
  jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->stage == 3; }), jobs_.end());

  if (!requested_.empty()) {
    std::string name;
    // The request is taken out before loading, so a failed load is not retried every frame and a
    // request made during the load survives.
    name.swap(requested_);
    LoadSceneNow(name);
  }
}

}  // namespace engine
