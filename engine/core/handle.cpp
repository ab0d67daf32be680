#include "engine/core/handle.h"

namespace engine {

HandleTable& HandleTable::Instance() {
  static HandleTable table;
  return table;
}

uint32_t HandleTable::Allocate(Object* p) {
  uint32_t index;
  // Slot 0 is reserved for absent refs, so 0 can also mean an empty free list.
  if (freeHead_ != 0) {
    index = freeHead_;
    freeHead_ = slots_[index].nextFree;
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].ptr = p;
  return index;
}

void HandleTable::Release(uint32_t index) {
  Slot& s = slots_[index];
  s.ptr = nullptr;
  ++s.gen;
  // Generation 0 belongs to empty Refs, so the counter wraps from 4294967295 to 1.
  if (s.gen == 0) s.gen = 1;
  s.nextFree = freeHead_;
  freeHead_ = index;
}

size_t HandleTable::LiveCount() const {
  size_t n = 0;
  for (size_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].ptr) ++n;
  return n;
}

void HandleTable::Renumber() {
  if (LiveCount()) return;
  freeHead_ = 0;
  for (size_t i = slots_.size(); i-- > 1;) {
    slots_[i].nextFree = freeHead_;
    freeHead_ = static_cast<uint32_t>(i);
  }
}

Object::Object() {
  static uint64_t made = 0;
  index_ = HandleTable::Instance().Allocate(this);
  gen_ = HandleTable::Instance().Generation(index_);
  order_ = ++made;
}

Object::~Object() { HandleTable::Instance().Release(index_); }

}  // namespace engine
