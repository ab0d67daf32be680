#include "engine/scene/scene_builder.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/field_codecs.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/services/application.h"
#include "engine/services/files.h"
#include "engine/services/resources.h"

namespace engine {

namespace {
// Each file as a one-entry list: the builder reads lists.
struct TemplateCache {
  std::map<std::string, Json, std::less<>> byPath;
};
TemplateCache& Cache() {
  static TemplateCache c;
  return c;
}

// What one load may build, over every template it places: hostile or
// mistaken files fail with a clear error instead of exhausting the stack or
// the memory.
constexpr int kMaxObjectDepth = 64;       // objects inside one another, templates included
constexpr int kMaxTemplateDepth = 8;      // templates placing templates

// One budget serves a whole BuildStaged call and is passed by reference to nested builders, so
// objects add up across templates: placing a 50-object template 100 times counts 5000.
struct LoadBudget {
  std::string file;                 // the file the load started from
  size_t objects = 0;
  std::vector<std::string> chain;   // templates being placed, outermost first
  bool exhausted = false;
  std::string error;
};

// One resolution scope: the roots that paths of this file start from.
struct Scope {
  // Top objects of this file, kept even when they hang under a parent from an outer file, so that
  // paths inside a template start at the template.
  std::vector<GameObject*> roots;
  std::vector<RefFixup> fixups;
};

class Builder {
 public:
  Builder(World& w, const BuildOptions& o, LoadBudget& budget, int baseLevel, std::vector<GameObject*>* created)
      : world_(w), opts_(o), budget_(budget), baseLevel_(baseLevel), created_(created) {
    ctx_.file = o.file;
    ctx_.assets = o.assets;
  }

  // `roots` receives objects only when there is no parent. After a failure some objects may
  // already exist; BuildStaged removes them.
  bool BuildList(const Json& objects, Transform* parent, std::vector<GameObject*>& roots) {
    if (!objects.is_array()) {
      ctx_.Fail("\"objects\" must be a list, got " + JsonKind(objects));
      return false;
    }
    for (const Json& entry : objects) {
      GameObject* o = BuildObject(entry, parent, "", baseLevel_);
      if (!o) break;
      if (!parent) roots.push_back(o);
      scope_.roots.push_back(o);
    }
    // References wait until every entry exists, so an object can refer to one listed after it.
    if (!ctx_.failed) Resolve();
    return !ctx_.failed;
  }

  ReadCtx& ctx() { return ctx_; }

 private:
  GameObject* BuildObject(const Json& e, Transform* parent, const std::string& parentPath, int level) {
    if (!e.is_object()) {
      ctx_.objectPath = parentPath;
      ctx_.Fail("an object entry must be a JSON object, got " + JsonKind(e));
      return nullptr;
    }
    if (level >= kMaxObjectDepth) {
      ctx_.objectPath = parentPath;
      ctx_.Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }
    if (e.contains("template")) return BuildTemplateInstance(e, parent, parentPath, level);
    std::string name = "GameObject";
    if (auto it = e.find("name"); it != e.end()) {
      if (!it->is_string()) {
        ctx_.objectPath = parentPath;
        ctx_.Fail("\"name\" must be a string, got " + JsonKind(*it));
        return nullptr;
      }
      name = it->get<std::string>();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx_.objectPath = path;
    ctx_.component.clear();
    GameObject* obj = Create(name, parent);
    if (!obj) return nullptr;
    if (!ReadHeader(*obj, e, /*templateInstance=*/false)) return nullptr;
    if (!BuildContents(*obj, e, path, level)) return nullptr;
    return obj;
  }

  // An entry's "components" and "children", onto `obj` (at `path`): an
  // object's own, or what a template entry adds to its copy.
  bool BuildContents(GameObject& obj, const Json& e, const std::string& path, int level) {
    if (auto it = e.find("components"); it != e.end()) {
      ctx_.objectPath = path;
      if (!it->is_array()) return ctx_.Fail("\"components\" must be a list, got " + JsonKind(*it)), false;
      for (const Json& ce : *it) {
        ctx_.objectPath = path;
        if (!BuildComponent(obj, ce)) return false;
      }
      ctx_.component.clear();
    }
    if (auto it = e.find("children"); it != e.end()) {
      ctx_.objectPath = path;
      ctx_.component.clear();
      if (!it->is_array()) return ctx_.Fail("\"children\" must be a list, got " + JsonKind(*it)), false;
      for (const Json& child : *it)
        if (!BuildObject(child, &obj.transform(), path, level + 1)) return false;
    }
    return true;
  }

  GameObject* Create(const std::string& name, Transform* parent) {
    // Counted before creation: with a limit of 1000, the 1000th object is made and the 1001st
    // fails the load.
    if (++budget_.objects > opts_.maxObjects) {
      Exhausted("would create more than " + std::to_string(opts_.maxObjects) + " objects");
      return nullptr;
    }
    if (parent) return world_.CreateObject(name, parent);
    GameObject* o = world_.CreateStaged(name);
    created_->push_back(o);
    return o;
  }

  bool ReadHeader(GameObject& obj, const Json& e, bool templateInstance) {
    static const char* kKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children"};
    for (auto it = e.begin(); it != e.end(); ++it) {
      bool known = templateInstance && (it.key() == "template" || it.key() == "overrides");
      for (const char* k : kKeys) known = known || it.key() == k;
      if (!known) {
        ctx_.Fail("unknown key " + QuotedExcerpt(it.key()));
        return false;
      }
    }
    if (auto it = e.find("tag"); it != e.end()) {
      if (!it->is_string()) return ctx_.Fail("\"tag\" must be a string, got " + JsonKind(*it)), false;
      obj.tag = it->get<std::string>();
    }
    if (auto it = e.find("layer"); it != e.end()) {
      if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
        return ctx_.Fail("\"layer\" must be a whole number from 0 to 31, got " + JsonKind(*it)), false;
      obj.SetLayer(it->get<int>());
    }
    if (auto it = e.find("active"); it != e.end()) {
      if (!it->is_boolean()) return ctx_.Fail("\"active\" must be true or false, got " + JsonKind(*it)), false;
      obj.SetActive(it->get<bool>());
    }
    if (auto it = e.find("transform"); it != e.end()) {
      if (!it->is_object()) return ctx_.Fail("\"transform\" must be an object, got " + JsonKind(*it)), false;
      for (auto t = it->begin(); t != it->end(); ++t) {
        ctx_.fieldPath = {"transform", t.key()};
        if (t.key() == "position") {
          Vector3 p{};
          Codec<Vector3>::Read(t.value(), p, ctx_);
          obj.transform().SetLocalPosition(p);
        } else if (t.key() == "rotation") {
          Quaternion q{};
          Codec<Quaternion>::Read(t.value(), q, ctx_);
          obj.transform().SetLocalRotation(q);
        } else if (t.key() == "scale") {
          Vector3 s{};
          Codec<Vector3>::Read(t.value(), s, ctx_);
          obj.transform().SetLocalScale(s);
        } else {
          ctx_.Fail("unknown field");
        }
        ctx_.fieldPath.clear();
        if (ctx_.failed) return false;
      }
    }
    return true;
  }

  bool BuildComponent(GameObject& obj, const Json& ce) {
    ctx_.component.clear();
    if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string()) {
      ctx_.Fail("a component entry needs \"type\": the component name");
      return false;
    }
    const std::string type = ce["type"].get<std::string>();
    ctx_.component = type;
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) {
      ctx_.Fail("unknown component");
      return false;
    }
    return ReadComponent(*obj.AddComponent(*info), ce, ce);
  }

  // An entry's "enabled" and `fields` onto a component, then its own checks.
  bool ReadComponent(Component& c, const Json& entry, const Json& fields) {
    if (auto it = entry.find("enabled"); it != entry.end()) {
      if (!it->is_boolean()) {
        ctx_.fieldPath = {"enabled"};
        ctx_.Fail("expected true or false, got " + JsonKind(*it));
        return false;
      }
      c.SetEnabled(it->get<bool>());
    }
    ReadComponentFields(c, fields, ctx_);
    // Files are checked; a copy takes the original's values as they are.
    if (!ctx_.failed && !opts_.allowExternalRefs)
      if (const std::string why = c.CheckFields(); !why.empty()) ctx_.Fail(why);
    return !ctx_.failed;
  }

  // A template entry's "overrides": each names an object of the copy by its
  // path under the copy ("" or none: the copy itself), a component type on it
  // (the first of that type) and the fields to set, and may switch it on or
  // off. References in the fields are paths of this file, like the rest of it.
  bool ApplyOverrides(GameObject& copy, const Json& e, const std::string& copyPath, const std::string& tpath) {
    auto list = e.find("overrides");
    if (list == e.end()) return true;
    ctx_.objectPath = copyPath;
    if (!list->is_array()) return ctx_.Fail("\"overrides\" must be a list, got " + JsonKind(*list)), false;
    for (const Json& o : *list) {
      ctx_.objectPath = copyPath;
      ctx_.component.clear();
      if (!o.is_object()) return ctx_.Fail("an override must be a JSON object, got " + JsonKind(o)), false;
      for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key() != "object" && it.key() != "component" && it.key() != "enabled" && it.key() != "fields")
          return ctx_.Fail("override: unknown key " + QuotedExcerpt(it.key())), false;
      std::string object;
      if (auto it = o.find("object"); it != o.end()) {
        if (!it->is_string()) return ctx_.Fail("override: \"object\" must be a path, got " + JsonKind(*it)), false;
        object = it->get<std::string>();
      }
      GameObject* target = &copy;
      if (!object.empty()) {
        ctx_.objectPath = copyPath + "/" + object;
        Transform* t = copy.transform().Find(object);
        if (!t) return ctx_.Fail("override: no such object in the copy of " + QuotedExcerpt(tpath)), false;
        target = &t->gameObject();
      }
      auto type = o.find("component");
      if (type == o.end() || !type->is_string())
        return ctx_.Fail("override: \"component\" must name the component type"), false;
      ctx_.component = type->get<std::string>();
      Component* c = nullptr;
      for (const auto& owned : target->components())
        if (owned && owned->typeName() == ctx_.component) {
          c = owned.get();
          break;
        }
      if (!c) return ctx_.Fail("override: the object has no such component"), false;
      static const Json kNoFields = Json::object();
      auto fields = o.find("fields");
      if (fields != o.end() && !fields->is_object())
        return ctx_.Fail("override: \"fields\" must be an object, got " + JsonKind(*fields)), false;
      // A component entry's own keys are no fields: here they would be skipped unread.
      for (const char* key : {"type", "enabled"})
        if (fields != o.end() && fields->contains(key)) {
          ctx_.fieldPath = {key};
          return ctx_.Fail("unknown field"), false;
        }
      if (!ReadComponent(*c, o, fields == o.end() ? kNoFields : *fields)) return false;
    }
    ctx_.component.clear();
    return true;
  }

  // A limit of the whole load: reported once, naming the file the load
  // started from and the templates being placed, and passed up unchanged.
  void Exhausted(const std::string& what) {
    if (!budget_.exhausted) {
      budget_.exhausted = true;
      budget_.error = "\"" + budget_.file + "\": the load " + what;
      if (!budget_.chain.empty()) {
        budget_.error += " (placing ";
        for (size_t i = 0; i < budget_.chain.size(); ++i)
          budget_.error += (i ? " > " : "") + QuotedExcerpt(budget_.chain[i]);
        budget_.error += ")";
      }
    }
    ctx_.failed = true;
    ctx_.error = budget_.error;
  }

  GameObject* BuildTemplateInstance(const Json& e, Transform* parent, const std::string& parentPath, int level) {
    ctx_.objectPath = parentPath.empty() ? "(template instance)" : parentPath + "/(template instance)";
    ctx_.component.clear();
    if (!e["template"].is_string()) {
      ctx_.Fail("\"template\" must be an asset path, got " + JsonKind(e["template"]));
      return nullptr;
    }
    const std::string tpath = e["template"].get<std::string>();
    if (static_cast<int>(budget_.chain.size()) > kMaxTemplateDepth) {
      ctx_.Fail("templates nest too deep at " + QuotedExcerpt(tpath));
      return nullptr;
    }
    std::string err;
    const Json* list = CachedJsonAssetList(tpath, err);
    if (!list) {
      ctx_.Fail(err);
      return nullptr;
    }
    BuildOptions sub = opts_;
    sub.file = tpath;
    Builder inner(world_, sub, budget_, level, created_);
    std::vector<GameObject*> innerRoots;
    budget_.chain.push_back(tpath);
    inner.BuildList(*list, parent, innerRoots);
    budget_.chain.pop_back();
    if (budget_.exhausted) {
      ctx_.failed = true;
      ctx_.error = budget_.error;
      return nullptr;
    }
    if (inner.ctx().failed) {
      ctx_.Fail("in template: " + inner.ctx().error);
      return nullptr;
    }
    GameObject* obj = inner.scope_.roots.empty() ? nullptr : inner.scope_.roots.front();
    if (!obj) {
      ctx_.Fail("template " + QuotedExcerpt(tpath) + " holds no object");
      return nullptr;
    }
    if (auto it = e.find("name"); it != e.end()) {
      if (!it->is_string()) return ctx_.Fail("\"name\" must be a string"), nullptr;
      obj->name = it->get<std::string>();
    }
    const std::string path = parentPath.empty() ? obj->name : parentPath + "/" + obj->name;
    ctx_.objectPath = path;
    if (!ReadHeader(*obj, e, /*templateInstance=*/true)) return nullptr;
    if (!ApplyOverrides(*obj, e, path, tpath)) return nullptr;
    if (!BuildContents(*obj, e, path, level)) return nullptr;
    return obj;
  }

  // A root that matches by name but lacks the rest of the path does not end the search. With two
  // roots named "Car", "Car/Wheel" finds the first one that has a wheel.
  GameObject* FindInScope(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* r : scope_.roots) {
      if (r->name != first) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

  void Resolve() {
    for (RefFixup& f : ctx_.fixups) {
      GameObject* target = nullptr;
      if (f.path[0] == '@' && opts_.allowExternalRefs) {
        // An outside target is written as a handle: "@12:3" reads as index 12, generation 3.
        unsigned idx = 0, gen = 0;
        if (std::sscanf(f.path.c_str(), "@%u:%u", &idx, &gen) == 2)
          target = Ref<GameObject>::FromRaw(idx, gen).get();
        if (!target) continue;  // the outside object is gone: the copy reads none
      } else {
        target = FindInScope(f.path);
      }
      if (!target) {
        ctx_.failed = true;
        ctx_.error = f.where + ": dangling reference \"" + f.path + "\"";
        return;
      }
      std::string why;
      // The target exists, but the field can still refuse it and give a reason.
      if (!f.resolve(f.field, target, why)) {
        ctx_.failed = true;
        ctx_.error = f.where + ": reference \"" + f.path + "\" " + why;
        return;
      }
    }
  }

  World& world_;
  BuildOptions opts_;
  LoadBudget& budget_;
  int baseLevel_;  // nesting level of this file's top objects
  ReadCtx ctx_;
  Scope scope_;
  std::vector<GameObject*>* created_;  // staged roots made so far, for clean-up
};
}  // namespace

const Json* CachedJsonAssetList(const std::string& path, std::string& error) {
  // Keyed by the assets folder too: tests and tools switch folders.
  thread_local std::string key;  // reused: a lookup allocates nothing
  key.assign(Application::assetsPath().native());
  key += '\n';
  key += path;
  auto& cache = Cache().byPath;
  if (auto it = cache.find(key); it != cache.end()) return &it->second;
  std::string why;
  auto text = Resources::LoadText(path, &why);
  if (!text) {
    error = QuotedExcerpt(path, 200) + ": " + why;
    return nullptr;
  }
  Json j;
  if (!ParseJsonText(*text, j, why)) {
    error = QuotedExcerpt(path, 200) + ": " + why;
    return nullptr;
  }
  Json list = Json::array();
  list.push_back(std::move(j));
  return &cache.emplace(key, std::move(list)).first->second;
}

bool LoadJsonAsset(const std::string& path, Json& out, std::string& error) {
  const Json* list = CachedJsonAssetList(path, error);
  if (!list) return false;
  out = list->front();
  return true;
}

// On success `roots` holds the staged top objects, not yet committed; on failure it is empty and
// `error` is set.
bool BuildStaged(World& world, const Json& objects, const BuildOptions& options, std::vector<GameObject*>& roots,
                 std::string& error) {
  std::vector<GameObject*> created;
  LoadBudget budget;
  budget.file = options.file;
  Builder b(world, options, budget, 0, &created);
  std::vector<GameObject*> built;
  roots.clear();
  if (!b.BuildList(objects, nullptr, built)) {
    error = b.ctx().error;
    // Uses `created` and not `built`, which lacks a root that failed halfway.
    world.DiscardStaged(created);
    return false;
  }
  roots = built;
  return true;
}

}  // namespace engine
