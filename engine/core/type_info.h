#pragma once
// Per component type: name, factory, which callbacks it overrides (so the
// frame only visits components that do work in a phase), its scene-settable
// fields and the messages it answers. Built once by TypeBuilder<T>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/message.h"

namespace engine {

class Component;
class FieldBase;

enum Phase : uint32_t {
  kPhaseUpdate = 1u << 0,
  kPhaseFixedUpdate = 1u << 1,
  kPhaseLateUpdate = 1u << 2,
  kPhaseGui = 1u << 3,
};

struct MessageHandler {
  std::string name;
  // Returns false when the argument cannot be converted to the handler's parameter.
  bool (*call)(Component* self, const void* fn, const MessageArg& arg);
  std::shared_ptr<void> fn;  // the member function pointer, type-erased
};

struct TypeInfo {
  std::string name;
  Component* (*create)() = nullptr;
  uint32_t phases = 0;
  // Lower runs earlier within every phase; ties keep creation order.
  int executionOrder = 0;
  std::vector<std::unique_ptr<FieldBase>> fields;
  std::vector<MessageHandler> messages;

  const FieldBase* FindField(std::string_view name) const;
  const MessageHandler* FindMessage(std::string_view name) const;
};

}  // namespace engine
