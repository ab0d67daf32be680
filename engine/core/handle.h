#pragma once
// Generation-checked handles. Every object and component owns a slot in one
// process-wide table; a Ref holds (slot, generation) and reads as absent once
// the slot was released, even if the slot has been reused since.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Transform;

class HandleTable {
 public:
  static HandleTable& Instance();
  uint32_t Allocate(Object* p);
  void Release(uint32_t index);
  Object* Get(uint32_t index, uint32_t gen) const {
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.gen == gen ? s.ptr : nullptr;
  }
  uint32_t Generation(uint32_t index) const { return slots_[index].gen; }
  // Objects holding a slot. Slots are never handed back to an older
  // generation, so the table needs no reset: a Ref kept from before reads
  // as absent for ever.
  size_t LiveCount() const;
  // With no object alive: free slots are handed out lowest first again, as
  // in a fresh process, so a run's objects get the same slots (and whatever
  // is ordered by slot, the same order) whatever ran before it.
  void Renumber();

 private:
  struct Slot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
    uint32_t nextFree = 0;
  };
  std::vector<Slot> slots_{1};
  uint32_t freeHead_ = 0;
};

// Base of everything a handle can reach.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();
  uint32_t handleIndex() const { return index_; }
  uint32_t handleGen() const { return gen_; }
  // When it was made, counted through the process: of two live objects the
  // older has the lower number, whatever the process made and threw away
  // before (slots are reused; this never is). Orders things that must not
  // hang on where an object's slot happens to be.
  uint64_t creationOrder() const { return order_; }

 private:
  uint32_t index_;
  uint32_t gen_;
  uint64_t order_;
};

template <class T>
class Ref;

// Transform refs address the owning object.
template <class T>
struct RefTarget {
  static T* From(Object* o) { return static_cast<T*>(o); }
  static Object* To(T* p) { return p; }
};
template <>
struct RefTarget<Transform> {
  static Transform* From(Object* o);
  static Object* To(Transform* p);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) {
      Object* o = RefTarget<T>::To(p);
      index_ = o->handleIndex();
      gen_ = o->handleGen();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const {
    Object* o = HandleTable::Instance().Get(index_, gen_);
    return o ? RefTarget<T>::From(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const {
    // Two absent refs are equal whatever slot they once named.
    T* a = get();
    T* b = o.get();
    return a == b;
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { index_ = gen_ = 0; }
  uint32_t rawIndex() const { return index_; }
  uint32_t rawGen() const { return gen_; }
  static Ref FromRaw(uint32_t index, uint32_t gen) {
    Ref r;
    r.index_ = index;
    r.gen_ = gen;
    return r;
  }

 private:
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace engine
