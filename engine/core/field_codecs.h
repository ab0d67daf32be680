#pragma once
// How every kind of field reads from and writes to scene JSON: the one place
// the field codecs are built (reflect.cpp). Used by the reflection and scene
// units only; component files include engine/core/reflect.h. The JSON type
// is only declared here: units that read or write values include it whole.
//
// Scene JSON for references: an object, transform or component reference is
// the path of an object within the file ("Canvas/Pause/Resume"); a component
// reference takes the first component of the field's type on that object.
// Assets are paths under assets/. null or "" is no reference.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

using Json = nlohmann::json;

// A reference waiting for every object of the file to exist.
struct RefFixup {
  void* field;
  std::string path;
  // Sets the field from the target object; false when the target lacks what
  // the field needs (the text says what).
  bool (*resolve)(void* field, GameObject* target, std::string& why);
  std::string where;
};

class ReadCtx {
 public:
  std::string file;
  std::string objectPath;
  std::string component;
  std::vector<std::string> fieldPath;
  std::vector<RefFixup> fixups;
  // Copying a live object: the assets its fields held, by index.
  const std::vector<std::shared_ptr<const void>>* assets = nullptr;
  bool failed = false;
  std::string error;

  void Fail(const std::string& what);
  std::string Where() const;
  std::string FieldPathText() const;
};

class WriteCtx {
 public:
  // Maps an object to the text that reads back as the same reference.
  std::function<std::string(GameObject*)> refText;
  // Copying a live object: assets are handed over as they are (made in
  // code or loaded), not by path.
  std::vector<std::shared_ptr<const void>>* assets = nullptr;
};

std::string JsonKind(const Json& j);

// One value of the given type at `value`.
void ReadValue(const ValueType& type, void* value, const Json& j, ReadCtx& ctx);
Json WriteValue(const ValueType& type, const void* value, WriteCtx& ctx);

// A field of the object `obj` (for components, the Component*); reading
// names the field in any error.
void ReadField(const FieldBase& f, void* obj, const Json& j, ReadCtx& ctx);
Json WriteField(const FieldBase& f, const void* obj, WriteCtx& ctx);

void ReadRecord(const StructInfo& info, void* obj, const Json& j, ReadCtx& ctx);
Json WriteRecord(const StructInfo& info, const void* obj, WriteCtx& ctx);

// Reads the fields of one component entry; "type" and "enabled" are handled
// by the caller.
void ReadComponentFields(Component& c, const Json& entry, ReadCtx& ctx);
Json WriteComponent(const Component& c, WriteCtx& ctx);

// Typed shorthand: Codec<Vector3>::Read(j, v, ctx).
template <class T>
struct Codec {
  static void Read(const Json& j, T& v, ReadCtx& ctx) { ReadValue(ValueTypeOf<T>(), &v, j, ctx); }
  static auto Write(const T& v, WriteCtx& ctx) { return WriteValue(ValueTypeOf<T>(), &v, ctx); }  // Json
};

}  // namespace engine
